#!/usr/bin/env bash
# Builds the benchmarks and runs them all: the program's own code with
# OpenGL stubbed out, redraws on the real OpenGL, and start-up, memory and
# idle CPU of the real program, and the browser version in headless
# Chromium beside it, with Save PNG in Chromium and Firefox ESR and
# Lighthouse's performance of the page, a drawing's link and its reading
# in node, the Calls panel and a call changed in it, and the fullest frame
# as a C program, written and built. Prints one markdown table on stdout;
# the benchmarks' own output goes to stderr. Without a DISPLAY the OpenGL
# parts and Firefox run in a private Xvfb. Mesa's llvmpipe is limited to 2
# threads unless LP_NUM_THREADS says otherwise.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/packages.sh
. "$root/scripts/packages.sh"
bash "$root/scripts/deps.sh" "${benchPackages[@]}"
# The "bench" preset of CMakePresets.json, in build-bench/.
build="$root/build-bench"
cd "$root"
cmake --preset bench >/dev/null
cmake --build --preset bench -j "$(nproc)" >&2

results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT
export LP_NUM_THREADS=${LP_NUM_THREADS:-2}

withDisplay() {
  if [ -n "${DISPLAY:-}" ]; then
    "$@"
  else
    bash "$root/scripts/with-xvfb.sh" -s 1280x1024x24 "$@"
  fi
}

echo "== microbenchmarks (OpenGL and GLUT stubbed out)" >&2
"$build/bench/micro_bench" --benchmark_repetitions=5 --benchmark_min_time=0.05 \
  --benchmark_report_aggregates_only=true \
  --benchmark_out="$results/micro.csv" --benchmark_out_format=csv | tee "$results/micro.txt" >&2
echo "== redraws on the real OpenGL" >&2
withDisplay "$build/bench/frame_bench" | tee "$results/frame.txt" >&2
echo "== the real program" >&2
withDisplay "$build/bench/startup_probe" "$build/trianglade" | tee "$results/startup.txt" >&2
echo "== the browser version in headless Chromium" >&2
bash "$root/scripts/web.sh" "$root/build-web" >&2
NODE_PATH=/usr/share/nodejs cmake --build --preset web --target web_bench -j "$(nproc)" >&2
[ -d "$root/tests/web/node_modules/lighthouse" ] && [ -d "$root/tests/web/node_modules/selenium-webdriver" ] || (cd "$root/tests/web" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund >&2)
node "$root/bench/web_bench.js" "$root/build-emscripten/bench-page" "$root/build-web" | tee "$results/web.txt" >&2
echo "== the page: Save PNG in Chromium and Firefox ESR, Lighthouse's performance" >&2
withDisplay node "$root/bench/web_page_bench.js" "$root/build-web" | tee "$results/web_page.txt" >&2
echo "== the page in Chromium, Firefox and WebKit" >&2
withDisplay node "$root/bench/web_engines_bench.js" "$root/build-emscripten/bench-page" "$root/build-web" \
  | tee "$results/engines.txt" >&2
echo "== a drawing as a link, in node" >&2
node "$root/bench/drawing_bench.js" | tee "$results/drawing.txt" >&2
echo "== the fullest frame as a C program: written in node, built with cc" >&2
node "$root/bench/c_program_bench.js" | tee "$results/c_program.txt" >&2
echo "== a drawing's link opened and its steps, in headless Chromium" >&2
node "$root/bench/web_steps_bench.js" "$root/build-web" | tee "$results/steps.txt" >&2
echo "== the Calls panel, in headless Chromium" >&2
node "$root/bench/web_calls_bench.js" "$root/build-emscripten/bench-page" "$root/build-web" | tee "$results/calls.txt" >&2
echo "== a call changed in the Calls panel, in headless Chromium" >&2
node "$root/bench/web_change_bench.js" "$root/build-web" | tee "$results/change.txt" >&2
echo "== Order over the picture, in headless Chromium" >&2
node "$root/bench/web_order_bench.js" "$root/build-web" | tee "$results/order.txt" >&2

cpu=$(grep -m1 'model name' /proc/cpuinfo | sed 's/.*: //')
awk -v cores="$(nproc)" -v cpu="$cpu" -v threads="$LP_NUM_THREADS" '
  # micro.csv: Google Benchmark CSV, one row per aggregate; the others are
  # name=value lines.
  FILENAME ~ /micro\.csv$/ {
    if ($0 ~ /^name,/) { for (i = 1; i <= NF; ++i) { gsub(/"/, "", $i); column[$i] = i } next }
    if (!("name" in column)) next
    name = $1; gsub(/"/, "", name)
    ns[name] = $column["real_time"]
    cpuNs[name] = $column["cpu_time"]
    if ("vertices" in column) vertexCount[name] = $column["vertices"]
    if ("time_per_vertex" in column) perVertex[name] = $column["time_per_vertex"] * 1e9
    next
  }
  FILENAME ~ /micro\.txt$/ { if ($0 ~ /^heap allocations in one full-store redraw/) allocations = $NF; next }
  { split($0, pair, "="); value[pair[1]] = substr($0, length(pair[1]) + 2) }
  function yes(ok) { return ok ? "yes" : "**no**" }
  function ms(key) { return sprintf("%.1f", value[key]) }
  END {
    full = ns["benchDisplay/100_median"]
    printf "Machine: %d cores, %s; renderer %s, LP_NUM_THREADS=%s.\n\n", cores, cpu, value["renderer"], threads
    print "| Figure | Median | Target | Met |"
    print "|---|---|---|---|"
    printf "| Program code of one full-store redraw (100 x 100 vertices, GL stubbed) | %.1f us | | |\n", full / 1000
    # Linear growth is judged by a least-squares line t = a + b N through
    # the median CPU time of a redraw at each size: medians drop the odd
    # slow repetition, CPU time leaves out the time the benchmark waited for
    # a core, and the intercept a takes the fixed cost of a redraw. The
    # growth is linear when that line leaves a residual (RMS) under 10% of
    # the mean time; a cost that grows faster than N bends away from any
    # line and leaves far more.
    sizes = "1 10 25 50 100"; n = split(sizes, size, " ")
    line = ""; sumX = 0; sumY = 0
    for (i = 1; i <= n; ++i) {
      key = "benchDisplay/" size[i] "_median"
      line = line (i > 1 ? " / " : "") sprintf("%.1f", perVertex[key])
      x[i] = vertexCount[key]; y[i] = cpuNs[key]; sumX += x[i]; sumY += y[i]
    }
    meanX = sumX / n; meanY = sumY / n; sxx = 0; sxy = 0
    for (i = 1; i <= n; ++i) { sxx += (x[i] - meanX) ^ 2; sxy += (x[i] - meanX) * (y[i] - meanY) }
    slope = sxy / sxx; intercept = meanY - slope * meanX; squares = 0
    for (i = 1; i <= n; ++i) squares += (y[i] - intercept - slope * x[i]) ^ 2
    rms = sqrt(squares / n) / meanY
    printf "| Program code per live vertex at 100 / 1k / 2.5k / 5k / 10k vertices | %s ns (fit %.1f N %s %.0f ns, RMS %.1f%%) | linear growth | %s |\n", \
      line, slope, intercept < 0 ? "-" : "+", intercept < 0 ? -intercept : intercept, 100 * rms, \
      yes(slope > 0 && rms < 0.10)
    printf "| Program code per pass over the full store: dots / outline / fill | %.1f / %.1f / %.1f us | | |\n", \
      ns["benchPass/dots_median"] / 1000, ns["benchPass/outline_median"] / 1000, ns["benchPass/fill_median"] / 1000
    printf "| Heap allocations in one full-store redraw | %s | 0 | %s |\n", allocations, yes(allocations == "0")
    printf "| One press (adds a vertex) / Enter / windowToWorld | %.1f / %.1f / %.1f ns | | |\n", \
      ns["benchPress_median"], ns["benchEnter_median"], ns["benchWindowToWorld/512_median"]
    printf "| Clear on a full store | %.0f ns | | |\n", ns["benchClearFull_median"]
    fastest = 1e9
    split("512 1024", side, " "); split("small large", layout, " ")
    for (s = 1; s <= 2; ++s) for (l = 1; l <= 2; ++l) {
      p = "frame." side[s] "." layout[l]
      frame = value[p ".frame.median_ms"]
      if (frame + 0 < fastest) { fastest = frame + 0; fastestCase = side[s] "x" side[s] " " layout[l] }
      printf "| Full-store redraw, %sx%s, %s triangles (p10-p90; fps) | %s ms (%s-%s; %s fps) | < 50 ms | %s |\n", \
        side[s], side[s], layout[l], ms(p ".frame.median_ms"), ms(p ".frame.p10_ms"), ms(p ".frame.p90_ms"), \
        value[p ".fps"], yes(frame + 0 < 50)
      printf "| ... split: clear+swap / dots / outline / fill (fill: %s layers, %s Mpixel/s) | %s / %s / %s / %s ms | | |\n", \
        value[p ".fill_layers"], value[p ".fill_mpixels_per_s"], ms(p ".clear_swap.median_ms"), ms(p ".dots.median_ms"), \
        ms(p ".outline.median_ms"), ms(p ".fill.median_ms")
    }
    ratio = 100 * (full / 1e6) / fastest
    printf "| Program code / real redraw, full store (against the fastest case, %s) | %.2f%% | < 5%% | %s |\n", \
      fastestCase, ratio, yes(ratio < 5)
    printf "| Start to first drawn frame (%s starts, min-max) | %s ms (%s-%s) | | |\n", value["startup.starts"], \
      value["startup.first_frame_median_ms"], value["startup.first_frame_min_ms"], value["startup.first_frame_max_ms"]
    printf "| Resident memory after the first frame / peak | %.1f / %.1f MiB | | |\n", \
      value["startup.rss_median_kib"] / 1024, value["startup.peak_rss_kib"] / 1024
    printf "| CPU while idle for %s s, share of one core (user / system) | %s%% (%s%% / %s%%) | | |\n", \
      value["startup.idle_seconds"], value["startup.idle_cpu_percent"], value["startup.idle_user_percent"], \
      value["startup.idle_system_percent"]
    printf "| **Browser** (headless Chromium, %s) | | | |\n", value["web.renderer"]
    for (l = 1; l <= 2; ++l) {
      p = "web.512." layout[l]
      desktop = value["frame.512." layout[l] ".frame.median_ms"]
      browser = value[p ".frame.median_ms"]
      printf "| Full-store redraw in the browser, 512x512, %s triangles (p10-p90) / the desktop on llvmpipe | %s ms (%s-%s) / %s ms = %.2f | ratio < 2 | %s |\n", \
        layout[l], ms(p ".frame.median_ms"), ms(p ".frame.p10_ms"), ms(p ".frame.p90_ms"), ms("frame.512." layout[l] ".frame.median_ms"), \
        browser / desktop, yes(browser / desktop < 2)
      printf "| ... the program and the layer alone (C++, WebGL stubbed) / up to the GPU (with the script glue and the CPU work of WebGL); WebGL draws | %.2f / %.2f ms; %s draws | < 2 ms | %s |\n", \
        value[p ".layer.median_ms"], value[p ".submit.median_ms"], value[p ".draw_calls"], yes(value[p ".layer.median_ms"] + 0 < 2)
    }
    printf "| Frames drawn per second while a full drawing rotates, 512x512 | %s | 20 | %s |\n", \
      value["web.rotation.frames_per_s"], yes(value["web.rotation.frames_per_s"] + 0 >= 19.5)
    printf "| Navigation to the first drawn frame (p10-p90) | %s ms (%s-%s) | < 500 ms | %s |\n", ms("web.first_frame.median_ms"), \
      ms("web.first_frame.p10_ms"), ms("web.first_frame.p90_ms"), yes(value["web.first_frame.median_ms"] + 0 < 500)
    printf "| What the page loads to draw, gzipped (raw) | %.1f kB (%.1f kB) | < 64 kB | %s |\n", value["web.page_gzip_bytes"] / 1000, \
      value["web.page_bytes"] / 1000, yes(value["web.page_gzip_bytes"] + 0 < 64000)
    printf "| ... and all the page keeps for offline use (manifest, icons, service worker), gzipped (raw) | %.1f kB (%.1f kB) | | |\n", \
      value["web.kept_gzip_bytes"] / 1000, value["web.kept_bytes"] / 1000
    split("chromium firefox", browserName, " ")
    split("Chromium, press to download event|Firefox ESR, press to the page handing over the file", clock, "|")
    for (b = 1; b <= 2; ++b) {
      p = "web.save_png." browserName[b]
      # Every press reached the button and gave its file: a miss fails
      # web_page_bench.js, and so this script.
      printf "| Save PNG, %s presses in %s: median / worst (presses over 100 ms) | %s / %s ms (%s) | < 100 ms | %s |\n", \
        value[p ".presses"], clock[b], value[p ".median_ms"], value[p ".worst_ms"], value[p ".over_100ms"], \
        yes(value[p ".worst_ms"] + 0 < 100)
    }
    # The goal is for phones: that preset slows the CPU and the network.
    split("mobile desktop", preset, " ")
    for (l = 1; l <= 2; ++l) {
      p = "web.lighthouse." preset[l]
      met = yes(value[p ".performance"] + 0 >= 95 && value[p ".tbt_ms"] + 0 < 200 && value[p ".cls"] + 0 == 0)
      printf "| Lighthouse performance, %s preset (median of 3); FCP / LCP / TBT / CLS | %s; %s / %s / %s ms / %s | %s | %s |\n", \
        preset[l], value[p ".performance"], value[p ".fcp_ms"], value[p ".lcp_ms"], value[p ".tbt_ms"], value[p ".cls"], \
        l == 1 ? ">= 95; TBT < 200 ms, CLS 0" : "", l == 1 ? met : ""
    }
    printf "| **A drawing as a link** (the fullest: %s steps; its link %s characters) | | | |\n", \
      value["steps.fullest.steps"], value["steps.fullest.link_characters"]
    printf "| Navigation to the first drawn frame of an empty page / to the fullest drawing rebuilt from a link (p10-p90) | %s ms (%s-%s) / %s ms (%s-%s) | < 300 ms | %s |\n", \
      ms("steps.first_frame.median_ms"), ms("steps.first_frame.p10_ms"), ms("steps.first_frame.p90_ms"), \
      ms("steps.rebuilt_from_link.median_ms"), ms("steps.rebuilt_from_link.p10_ms"), ms("steps.rebuilt_from_link.p90_ms"), \
      yes(value["steps.rebuilt_from_link.median_ms"] + 0 < 300)
    printf "| ... the same drawing with small triangles (each primitive in a cell of its own), to its picture | %s ms (%s-%s) | < 300 ms | %s |\n", \
      ms("steps.rebuilt_small_from_link.median_ms"), ms("steps.rebuilt_small_from_link.p10_ms"), \
      ms("steps.rebuilt_small_from_link.p90_ms"), yes(value["steps.rebuilt_small_from_link.median_ms"] + 0 < 300)
    printf "| ... of that, the work on the link itself: decode / read / rebuild the program | %s / %s / %s ms | | |\n", \
      ms("steps.link_work.decode.median_ms"), ms("steps.link_work.read.median_ms"), ms("steps.link_work.rebuild.median_ms")
    printf "| One step back / forward at the fullest drawing, to its drawn frame (p10-p90) | %s ms (%s-%s) / %s ms (%s-%s) | < 100 ms | %s |\n", \
      ms("steps.back_at_fullest.median_ms"), ms("steps.back_at_fullest.p10_ms"), ms("steps.back_at_fullest.p90_ms"), \
      ms("steps.forward_at_fullest.median_ms"), ms("steps.forward_at_fullest.p10_ms"), ms("steps.forward_at_fullest.p90_ms"), \
      yes(value["steps.back_at_fullest.median_ms"] + 0 < 100)
    printf "| **The Calls panel** (the fullest drawing: 60,801 calls a frame) | | | |\n"
    printf "| Keeping the frame'"'"'s record, per full redraw: the layer with it / without / the redraw to completion | %s / %s / %s ms = %s%% | < 5%% | %s |\n", \
      value["calls.layer_recorded.median_ms"], value["calls.layer.median_ms"], value["calls.redraw.median_ms"], \
      value["calls.record.share_percent"], yes(value["calls.record.share_percent"] + 0 < 5)
    printf "| ... the panel'"'"'s own work in each frame while open, small triangles, turning | %s ms | | |\n", \
      value["calls.small.rotate.panel_open.panel_ms"]
    printf "| Opening the panel, the first time (its files loaded) / again; one call chosen (median, worst) | %s / %s ms; %s, %s ms | < 50 ms | %s |\n", \
      value["calls.small.open_first_ms"], value["calls.small.open_again.median_ms"], value["calls.small.scrub.median_ms"], \
      value["calls.small.scrub.worst_ms"], yes(value["calls.small.open_again.median_ms"] + 0 < 50 && value["calls.small.scrub.worst_ms"] + 0 < 50)
    printf "| ... one call chosen to its picture drawn, small / large triangles | %s / %s ms | | |\n", \
      value["calls.small.scrub_to_picture.median_ms"], value["calls.large.scrub_to_picture.median_ms"]
    printf "| Longest task while opening, scrolling and choosing, small / large triangles | %s / %s ms | < 50 ms | %s |\n", \
      value["calls.small.longest_task_ms"], value["calls.large.longest_task_ms"], yes(value["calls.small.longest_task_ms"] + 0 < 50)
    printf "| Rotate'"'"'s pace at the fullest drawing, small triangles: panel closed / open / a call chosen (steps a second) | %s / %s / %s | 20.0 | %s |\n", \
      value["calls.small.rotate.panel_closed.steps_per_s"], value["calls.small.rotate.panel_open.steps_per_s"], \
      value["calls.small.rotate.call_chosen.steps_per_s"], yes(value["calls.small.rotate.call_chosen.steps_per_s"] + 0 >= 19.5)
    printf "| What the page loads to draw / keeps for offline use, gzipped | %.1f / %.1f kB | first frame at most 34 kB, offline < 64 kB | %s |\n", \
      value["calls.page_gzip_bytes"] / 1000, value["calls.kept_gzip_bytes"] / 1000, yes(value["calls.page_gzip_bytes"] + 0 <= 34816 && value["calls.kept_gzip_bytes"] + 0 < 65536)
    printf "| **The frame as a C program** (the fullest drawing: %s calls, %s tables) | | | |\n", \
      value["c_program.fullest.calls"], value["c_program.fullest.tables"]
    printf "| Writing it in node; its size | %s ms; %.2f MB, %s lines | | |\n", value["c_program.fullest.write_ms"], \
      value["c_program.fullest.bytes"] / 1e6, value["c_program.fullest.lines"]
    printf "| Building it with cc -O0 / -O2 | %s / %s s | < 10 s | %s |\n", value["c_program.fullest.cc-O0_s"], \
      value["c_program.fullest.cc-O2_s"], yes(value["c_program.fullest.cc-O2_s"] + 0 < 10 && value["c_program.fullest.cc-O0_s"] + 0 < 10)
    printf "| ... every call written out (every tenth colour taken out: no table): size; cc -O0 / -O2 | %.2f MB; %s / %s s | | |\n", \
      value["c_program.straight.bytes"] / 1e6, value["c_program.straight.cc-O0_s"], value["c_program.straight.cc-O2_s"]
    printf "| **A call changed** (a vertex of the newest fill of the fullest drawing, %s changes) | | | |\n", value["change.changes"]
    for (l = 1; l <= 2; ++l) {
      p = "change." layout[l]
      printf "| Enter in the editor to the picture drawn, %s triangles: median / worst | %s / %s ms | < 100 ms | %s |\n", \
        layout[l], value[p ".to_picture.median_ms"], value[p ".to_picture.worst_ms"], yes(value[p ".to_picture.median_ms"] + 0 < 100)
      printf "| ... to the animation frame that shows it; split: the page before the replay / the replay / the page after / the GPU | %s ms; %s / %s / %s / %s ms | | |\n", \
        value[p ".to_frame.median_ms"], value[p ".page_before_replay.median_ms"], value[p ".replay.median_ms"], \
        value[p ".page_after_replay.median_ms"], value[p ".gpu.median_ms"]
    }
    printf "| **Order** (the fullest drawing: 100 primitives of 100 vertices) | | | |\n"
    for (l = 1; l <= 2; ++l) {
      p = "order." layout[l]
      printf "| Rotate'"'"'s pace, %s triangles: Order off / on (steps a second); Order'"'"'s work in each frame | %s / %s; %s ms | 20.0 | %s |\n", \
        layout[l], value[p ".rotate.order_off.steps_per_s"], value[p ".rotate.order_on.steps_per_s"], \
        value[p ".rotate.order_on.order_ms"], yes(value[p ".rotate.order_on.steps_per_s"] + 0 >= 19.5)
      # Every spot named something drawn: a miss fails web_order_bench.js.
      printf "| Pointing, %s triangles, the move to the line (%s spots): median / worst | %s / %s ms | < 50 ms | %s |\n", \
        layout[l], value[p ".point.spots"], value[p ".point.median_ms"], value[p ".point.worst_ms"], \
        yes(value[p ".point.median_ms"] + 0 < 50)
    }
    printf "| Order'"'"'s script / what the page loads before its first frame / keeps for offline use, gzipped | %s / %s / %s bytes | first frame at most 34 kB, offline < 64 kB | %s |\n", \
      value["order.script_gzip_bytes"], value["order.page_gzip_bytes"], value["order.kept_gzip_bytes"], \
      yes(value["order.page_gzip_bytes"] + 0 <= 34816 && value["order.kept_gzip_bytes"] + 0 < 65536)
  }
' FS=, "$results/micro.csv" FS=' ' "$results/micro.txt" "$results/frame.txt" "$results/startup.txt" "$results/web.txt" \
  "$results/web_page.txt" "$results/steps.txt" "$results/calls.txt" "$results/change.txt" "$results/c_program.txt" \
  "$results/order.txt"
