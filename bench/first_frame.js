// The benchmarks' watch for the page's first frame, run in the page before
// its own scripts: each animation frame looks for the canvas's first white
// pixel and keeps performance.now(), which counts from the start of the
// navigation, as window.firstFrameAt.
export function watchFirstFrame() {
  const watch = () => {
    const gl = window.Module && window.Module.ctx;
    if (gl) {
      const pixel = new Uint8Array(4);
      gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
      if (pixel[0] === 255 && pixel[1] === 255 && pixel[2] === 255) {
        window.firstFrameAt = performance.now();
        return;
      }
    }
    requestAnimationFrame(watch);
  };
  requestAnimationFrame(watch);
}
