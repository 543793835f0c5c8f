#!/usr/bin/env bash
# Builds the C libraries the game links (zlib, libspng, PCRE2, Bullet) for the browser from Debian's
# source packages, with the same emcc as the game, into build/web-deps/prefix. Each library is built
# once per source version (a stamp file records it); header-only libraries are linked in from Debian's
# headers, so the web build never sees the host's /usr/include as a whole.
#   scripts/web-deps.sh [JOBS]
set -euo pipefail
cd "$(dirname "$0")/.."
JOBS="${1:-${JOBS:-2}}"
ROOT="$PWD/build/web-deps"
SRC="$ROOT/src"
PREFIX="$ROOT/prefix"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
mkdir -p "$SRC" "$PREFIX/include" "$PREFIX/lib/pkgconfig" "$PREFIX/lib/cmake"

CFLAGS_WEB="-O2"

# fetch PACKAGE: unpacks Debian's source of PACKAGE (patches applied) under $SRC; prints its folder.
fetch() {
    local pkg="$1" dir
    dir=$(find "$SRC" -maxdepth 1 -type d -name "$pkg-*" | head -n 1)
    if [ -z "$dir" ]; then
        (cd "$SRC" && apt-get source -qq "$pkg" >"$SRC/$pkg.log" 2>&1) || {
            grep -v '^W: Download is performed unsandboxed' "$SRC/$pkg.log" >&2
            echo "web-deps: apt-get source $pkg failed (is a deb-src entry configured? scripts/deps.sh web adds one)" >&2
            exit 1
        }
        dir=$(find "$SRC" -maxdepth 1 -type d -name "$pkg-*" | head -n 1)
    fi
    echo "$dir"
}

# built NAME DIR: true when NAME was already built from the source in DIR.
built() { [ -f "$PREFIX/.$1.stamp" ] && [ "$(cat "$PREFIX/.$1.stamp")" = "$(basename "$2")" ]; }
stamp() { basename "$2" >"$PREFIX/.$1.stamp"; }

pcfile() { # NAME VERSION LIBS [CFLAGS]
    local cflags='-I${includedir}'
    [ $# -ge 4 ] && cflags="$4"
    cat >"$PREFIX/lib/pkgconfig/$1.pc" <<EOF
prefix=$PREFIX
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: $1
Description: $1 built for the browser
Version: $2
Libs: -L\${libdir} $3
Cflags: $cflags
EOF
}

# --- zlib: its plain C sources into one static library ---
dir=$(fetch zlib)
if ! built zlib "$dir"; then
    echo "web-deps: zlib from $(basename "$dir")"
    out="$ROOT/obj/zlib"
    rm -rf "$out" && mkdir -p "$out"
    for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees uncompr zutil; do
        emcc $CFLAGS_WEB -DHAVE_UNISTD_H -c "$dir/$f.c" -o "$out/$f.o" &
        [ "$(jobs -r | wc -l)" -ge "$JOBS" ] && wait -n
    done
    wait
    rm -f "$PREFIX/lib/libz.a"
    emar rcs "$PREFIX/lib/libz.a" "$out"/*.o
    cp "$dir/zlib.h" "$dir/zconf.h" "$PREFIX/include/"
    pcfile zlib "$(sed -n 's/^#define ZLIB_VERSION "\(.*\)"/\1/p' "$dir/zlib.h")" "-lz"
    stamp zlib "$dir"
fi

# --- libspng: one C file over zlib ---
dir=$(fetch libspng)
if ! built spng "$dir"; then
    echo "web-deps: libspng from $(basename "$dir")"
    out="$ROOT/obj/spng"
    rm -rf "$out" && mkdir -p "$out"
    emcc $CFLAGS_WEB -DSPNG_STATIC -DSPNG_DISABLE_OPT=1 -I"$PREFIX/include" -c "$dir/spng/spng.c" -o "$out/spng.o"
    rm -f "$PREFIX/lib/libspng.a"
    emar rcs "$PREFIX/lib/libspng.a" "$out/spng.o"
    cp "$dir/spng/spng.h" "$PREFIX/include/"
    pcfile spng "$(basename "$dir" | sed 's/^libspng-//')" "-lspng -lz" "-I\${includedir} -DSPNG_STATIC"
    stamp spng "$dir"
fi

# --- PCRE2: the 8-bit library through its CMake build, no JIT (the browser cannot run it) ---
dir=$(fetch pcre2)
if ! built pcre2 "$dir"; then
    echo "web-deps: PCRE2 from $(basename "$dir")"
    rm -rf "$ROOT/obj/pcre2"
    emcmake cmake -S "$dir" -B "$ROOT/obj/pcre2" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS="$CFLAGS_WEB" \
        -DCMAKE_INSTALL_PREFIX="$PREFIX" -DBUILD_SHARED_LIBS=OFF -DPCRE2_BUILD_PCRE2_8=ON \
        -DPCRE2_BUILD_PCRE2_16=OFF -DPCRE2_BUILD_PCRE2_32=OFF -DPCRE2_SUPPORT_JIT=OFF -DPCRE2_BUILD_PCRE2GREP=OFF \
        -DPCRE2_BUILD_TESTS=OFF -DPCRE2_SUPPORT_LIBBZ2=OFF -DPCRE2_SUPPORT_LIBZ=OFF -DPCRE2_SUPPORT_LIBEDIT=OFF \
        -DPCRE2_SUPPORT_LIBREADLINE=OFF >"$ROOT/obj/pcre2.log" 2>&1 || {
        cat "$ROOT/obj/pcre2.log" >&2
        exit 1
    }
    cmake --build "$ROOT/obj/pcre2" -j "$JOBS" --target pcre2-8-static >>"$ROOT/obj/pcre2.log" 2>&1 || {
        tail -30 "$ROOT/obj/pcre2.log" >&2
        exit 1
    }
    cp "$ROOT/obj/pcre2/libpcre2-8.a" "$PREFIX/lib/"
    cp "$ROOT/obj/pcre2/pcre2.h" "$PREFIX/include/"
    pcfile libpcre2-8 "$(basename "$dir" | sed 's/^pcre2-//')" "-lpcre2-8" "-I\${includedir} -DPCRE2_STATIC"
    stamp pcre2 "$dir"
fi

# --- Bullet: the three libraries of src/ the game links, single precision as Debian builds it ---
dir=$(fetch bullet)
if ! built bullet "$dir"; then
    echo "web-deps: Bullet from $(basename "$dir")"
    rm -rf "$ROOT/obj/bullet"
    emcmake cmake -S "$dir" -B "$ROOT/obj/bullet" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_CXX_FLAGS="$CFLAGS_WEB" -DCMAKE_C_FLAGS="$CFLAGS_WEB" -DBUILD_SHARED_LIBS=OFF \
        -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF \
        -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF \
        -DUSE_GLUT=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF -DINSTALL_LIBS=OFF >"$ROOT/obj/bullet.log" 2>&1 || {
        cat "$ROOT/obj/bullet.log" >&2
        exit 1
    }
    cmake --build "$ROOT/obj/bullet" -j "$JOBS" --target BulletDynamics BulletCollision LinearMath \
        >>"$ROOT/obj/bullet.log" 2>&1 || {
        tail -30 "$ROOT/obj/bullet.log" >&2
        exit 1
    }
    for lib in BulletDynamics BulletCollision LinearMath; do
        cp "$(find "$ROOT/obj/bullet/src" -name "lib$lib.a" | head -n 1)" "$PREFIX/lib/"
    done
    rm -rf "$PREFIX/include/bullet"
    (cd "$dir/src" && find . -name '*.h' -exec install -D -m 644 {} "$PREFIX/include/bullet/{}" \;)
    pcfile bullet "$(basename "$dir" | sed 's/^bullet-//')" "-lBulletDynamics -lBulletCollision -lLinearMath" \
        "-I\${includedir}/bullet"
    stamp bullet "$dir"
fi

# --- Header-only libraries from Debian's packages ---
inc="$PREFIX/include"
for h in nlohmann glm stb tiny_gltf.h; do
    [ -e "/usr/include/$h" ] || {
        echo "web-deps: /usr/include/$h is missing (scripts/deps.sh installs it)" >&2
        exit 1
    }
    ln -sfn "/usr/include/$h" "$inc/$h"
done
# Their CMake packages as plain interface targets over those links.
mkdir -p "$PREFIX/lib/cmake/nlohmann_json" "$PREFIX/lib/cmake/glm"
cat >"$PREFIX/lib/cmake/nlohmann_json/nlohmann_jsonConfig.cmake" <<EOF
if(NOT TARGET nlohmann_json::nlohmann_json)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "$inc")
endif()
EOF
printf 'set(PACKAGE_VERSION 3.11)\nset(PACKAGE_VERSION_COMPATIBLE TRUE)\n' \
    >"$PREFIX/lib/cmake/nlohmann_json/nlohmann_jsonConfigVersion.cmake"
cat >"$PREFIX/lib/cmake/glm/glmConfig.cmake" <<EOF
if(NOT TARGET glm::glm)
  add_library(glm::glm INTERFACE IMPORTED)
  set_target_properties(glm::glm PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "$inc")
endif()
EOF
# WebGL2 comes with Emscripten's own GL library; the renderer's pkg-config lookup finds this.
pcfile glesv2 3.0 "" ""
echo "web-deps: ready in $PREFIX"
