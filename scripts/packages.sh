# The Debian packages each command needs; sourced by the scripts beside it.
# shellcheck shell=bash disable=SC2034
buildPackages=(cmake g++ make freeglut3-dev libgl1-mesa-dev libgl1-mesa-dri)
# scripts/package.sh: Debian's packaging tools; the package's own build
# dependencies come from debian/control.
packagePackages=("${buildPackages[@]}" dpkg-dev debhelper git)
screenshotPackages=("${buildPackages[@]}" libgtest-dev libx11-dev libxtst-dev xvfb imagemagick)
# scripts/windows.sh: the MinGW-w64 cross compiler (its win32 thread model:
# the program starts no threads), dpkg-source for freeglut's source package,
# rsvg-convert and icotool for the program's icon.
windowsPackages=(cmake make dpkg-dev zip g++-mingw-w64-x86-64-win32 binutils-mingw-w64-x86-64 librsvg2-bin icoutils)
# scripts/web.sh: Debian's Emscripten (it brings its clang, lld and binaryen),
# rsvg-convert, pngquant and zopflipng for the page's icons, terser for its
# scripts, and python3 for serving the page.
webPackages=(cmake make emscripten python3 librsvg2-bin pngquant zopfli terser)
testPackages=("${buildPackages[@]}" libgtest-dev clang-format clang-tidy
  xvfb xauth libx11-dev libxtst-dev
  desktop-file-utils mandoc libxml2-utils dpkg-dev file)
testPackages+=(clang libclang-rt-14-dev valgrind xdotool)
testPackages+=(openbox wmctrl)
# The end-to-end scenarios again with the Windows build, under Wine.
testPackages+=(wine64)
testPackages+=("${packagePackages[@]}" "${screenshotPackages[@]}" lintian devscripts appstream diffoscope-minimal)
# The release checks: reprotest and the tools of its variations, autopkgtest.
testPackages+=(reprotest disorderfs faketime locales-all sudo autopkgtest)
testPackages+=("${windowsPackages[@]}" unzip)
# The browser tests: the page built and driven in Chromium, Firefox ESR and
# WebKit (WebKitGTK's WebDriver and MiniBrowser) from node (puppeteer-core,
# playwright-core and selenium-webdriver, installed by npm ci).
testPackages+=("${webPackages[@]}" chromium firefox-esr webkit2gtk-driver nodejs)
benchPackages=("${buildPackages[@]}" libbenchmark-dev xvfb xauth libx11-dev "${webPackages[@]}" chromium firefox-esr
  webkit2gtk-driver nodejs)
