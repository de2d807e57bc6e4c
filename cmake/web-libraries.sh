#!/usr/bin/env bash
# The libraries of the browser build, each built static for WebAssembly from Debian's own source
# package and installed into one prefix: web-libraries.sh WORKDIR (WORKDIR/prefix when done).
# Called by scripts/build-web.sh with emcc set up (PATH, NODE_PATH, EM_CACHE); the hash of this
# file names the cache folder, so any change here builds them all again.
# Leaves out: ICU, TBB and fontconfig (the browser's own services stand in for them).
set -euo pipefail

WORK="$1"
JOBS="${SPECTRAIL_JOBS:-$(nproc)}"
PREFIX="$WORK/prefix"
SRC="$WORK/src"
BUILD="$WORK/build"
mkdir -p "$PREFIX" "$SRC" "$BUILD"

# fetch NAME: the unpacked Debian source of NAME in $SRC/NAME (once).
fetch() {
  local name="$1"
  if [ -d "$SRC/$name" ]; then return; fi
  local tmp="$SRC/.$name"
  rm -rf "$tmp" && mkdir -p "$tmp"
  # Some upstream signatures (.asc) are missing from the archive: the files the .dsc's checksums
  # cover are what matters, so unpack without the signature when apt-get stops at one.
  (cd "$tmp" && { apt-get source -q --download-only "$name" >/dev/null 2>&1 || true; } \
     && dpkg-source --no-check -x ./*.dsc >/dev/null)
  local tree
  tree=$(find "$tmp" -mindepth 1 -maxdepth 1 -type d | head -n1)
  mv "$tree" "$SRC/$name"
  rm -rf "$tmp"
}

# cmake_lib NAME SUBDIR [FLAGS...]: configure, build and install one CMake project.
cmake_lib() {
  local name="$1" sub="$2"
  shift 2
  echo "== $name"
  emcmake cmake -S "$SRC/$name/$sub" -B "$BUILD/$name" -G "Unix Makefiles" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" \
    -DCMAKE_FIND_ROOT_PATH="$PREFIX" -DCMAKE_POSITION_INDEPENDENT_CODE=OFF \
    -DCMAKE_C_FLAGS="-pthread -I$PREFIX/include" -DCMAKE_CXX_FLAGS="-pthread -fexceptions -I$PREFIX/include" "$@" >"$BUILD/$name.log" 2>&1 \
    || { tail -n 30 "$BUILD/$name.log"; exit 1; }
  cmake --build "$BUILD/$name" -j "$JOBS" >>"$BUILD/$name.log" 2>&1 || { tail -n 30 "$BUILD/$name.log"; exit 1; }
  cmake --install "$BUILD/$name" >>"$BUILD/$name.log" 2>&1
}

for p in libsdl2 freetype libsdl2-ttf libsdl2-image mpg123 taglib libsoxr kissfft sqlite3; do fetch "$p"; done

cmake_lib libsdl2 . -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=ON
cmake_lib freetype . -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_ZLIB=ON
cmake_lib libsdl2-ttf . -DBUILD_SHARED_LIBS=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
  -DSDL2TTF_SAMPLES=OFF -DSDL2_DIR="$PREFIX/lib/cmake/SDL2" -DFREETYPE_LIBRARY="$PREFIX/lib/libfreetype.a" \
  -DFREETYPE_INCLUDE_DIRS="$PREFIX/include/freetype2"
cmake_lib libsdl2-image . -DBUILD_SHARED_LIBS=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_VENDORED=OFF \
  -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
  -DSDL2_DIR="$PREFIX/lib/cmake/SDL2"
# mpg123's CMake uses check_type_size without including it, and cannot read sizes back from wasm.
echo 'include(CheckTypeSize)' >"$BUILD/mpg123-include.cmake"
cmake_lib mpg123 ports/cmake -DCPU=generic_fpu -DBUILD_PROGRAMS=OFF -DBUILD_LIBOUT123=OFF \
  -DBUILD_SHARED_LIBS=OFF -DCMAKE_PROJECT_INCLUDE="$BUILD/mpg123-include.cmake" -DSIZEOF_LONG=4 -DSIZEOF_OFF_T=8
# Debian's TagLib leaves its UTF-8 helper to the packaged header-only utfcpp.
mkdir -p "$PREFIX/include" && cp -r /usr/include/utf8cpp/. "$PREFIX/include/"
cmake_lib taglib . -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTING=OFF -DWITH_ZLIB=OFF -DSIZEOF_SHORT=2 -DSIZEOF_INT=4 \
  -DSIZEOF_LONGLONG=8 -DSIZEOF_WCHAR_T=4 -DSIZEOF_FLOAT=4 -DSIZEOF_DOUBLE=8
# soxr calls the entries of its DFT table through one function type each (rdft_t.h), and the
# plain-C tables hold functions of other types (fewer arguments, none at all). Native calls shrug
# that off; WebAssembly traps a call whose type differs from the callee's. Each entry gets exactly
# the type it is called with, for the float (cr32) and the double (cr64) resampler alike.
type_soxr_dft() {
  local file="$SRC/libsoxr/src/$1" table="$2" rdft="$3" convolve="$4"
  if grep -q "typed_setup" "$file"; then return; fi
  sed -i -e '/#include "rdft_t.h"/d' -e '/^static void \* null(void)/,$d' "$file"
  cat >>"$file" <<EOF
#include "rdft_t.h"
static void * typed_setup(int length) {(void)length; return 0;}
static void typed_delete(void * setup) {(void)setup;}
static void forward (int length, void * setup, void * H, void * scratch) {$rdft(length,  1, H); (void)setup; (void)scratch;}
static void backward(int length, void * setup, void * H, void * scratch) {$rdft(length, -1, H); (void)setup; (void)scratch;}
static int multiplier(void) {return 2;}
static void typed_reorder(int length, void * setup, void * H, void * scratch) {(void)length; (void)setup; (void)H; (void)scratch;}
static int flags(void) {return 0;}

fn_t $table[] = {
  (fn_t)typed_setup,
  (fn_t)typed_setup,
  (fn_t)typed_delete,
  (fn_t)forward,
  (fn_t)forward,
  (fn_t)backward,
  (fn_t)backward,
  (fn_t)_soxr_ordered_$convolve,
  (fn_t)_soxr_ordered_partial_$convolve,
  (fn_t)multiplier,
  (fn_t)typed_reorder,
  (fn_t)malloc,
  (fn_t)calloc,
  (fn_t)free,
  (fn_t)flags,
};
#endif
EOF
}
type_soxr_dft fft4g32.c _soxr_rdft32_cb lsx_safe_rdft_f convolve_f
type_soxr_dft fft4g64.c _soxr_rdft64_cb lsx_safe_rdft convolve
cmake_lib libsoxr . -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTS=OFF -DBUILD_EXAMPLES=OFF -DWITH_OPENMP=OFF \
  -DWITH_LSR_BINDINGS=OFF
cmake_lib kissfft . -DKISSFFT_STATIC=ON -DKISSFFT_TEST=OFF -DKISSFFT_TOOLS=OFF -DKISSFFT_PKGCONFIG=OFF \
  -DKISSFFT_DATATYPE=float

# SQLite: the amalgamation is made on the host from the source tree (its generator needs tcl).
# Without WAL: its shared-memory index needs shared file mappings, which the browser's in-memory
# file system does not have (a reader beside a writer would wait forever); the rollback journal
# serves the game's reader and the scan's writer there.
echo "== sqlite3"
if [ ! -f "$BUILD/sqlite3/sqlite3.c" ]; then
  mkdir -p "$BUILD/sqlite3"
  (cd "$BUILD/sqlite3" && "$SRC/sqlite3/configure" >configure.log 2>&1 && make -j "$JOBS" sqlite3.c >make.log 2>&1)
fi
emcc -O2 -pthread -DSQLITE_THREADSAFE=1 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_OMIT_WAL \
  -c "$BUILD/sqlite3/sqlite3.c" -o "$BUILD/sqlite3/sqlite3.o"
emar rcs "$PREFIX/lib/libsqlite3.a" "$BUILD/sqlite3/sqlite3.o"
cp "$BUILD/sqlite3/sqlite3.h" "$PREFIX/include/"

# Header-only libraries: the same headers the desktop build compiles against.
for dir in nlohmann glm tweeny; do
  if [ -d "/usr/include/$dir" ]; then cp -r "/usr/include/$dir" "$PREFIX/include/"; fi
done
cp /usr/include/tweeny*.h "$PREFIX/include/" 2>/dev/null || true

touch "$PREFIX/.complete"
echo "libraries ready in $PREFIX"
