// Starts the benchmark build of the program on the canvas, as page.js
// starts the program.
window.Module = { canvas: document.getElementById('canvas') };
var program = document.createElement('script');
program.src = 'web_bench.js';
document.body.appendChild(program);
