#!/bin/sh
# Builds every fuzz target of this folder with clang's libFuzzer under
# AddressSanitizer and UndefinedBehaviorSanitizer (outside CMake), against
# the whole program but its start-up routine.
# Usage: fuzz/build_fuzzers.sh [target ...]   (default: every fuzz_*.cpp)
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
out="$here/build-fuzz"
CXX=${CXX:-clang++-14}
flags="-std=c++20 -g -O1 -fsanitize=address,undefined -fno-sanitize-recover=undefined -I$here/src $(pkg-config --cflags ncursesw)"
libs="$(pkg-config --libs ncursesw) -ltinfo -lz -lpthread -ldl"
mkdir -p "$out/obj"
# One compile of a source, as its own small script for xargs.
cat > "$out/compile.sh" <<END
#!/bin/sh
exec $CXX $flags -DKS_VERSION='"fuzz"' -DKS_PICTURES_FROM_PROGRAM='"."' -fsanitize=fuzzer-no-link -c "\$1" -o "\$2"
END
chmod +x "$out/compile.sh"
# The library, each source compiled once and again only when it changed.
find "$here/src" -name '*.cpp' ! -path "$here/src/main.cpp" ! -path "$here/src/platform/video/module/*" ! -path "$here/src/platform/romanise_module/*" ! -path "$here/src/platform/unzip_module/*" | while read -r src; do
    obj="$out/obj/$(echo "${src#$here/src/}" | tr / _ | sed 's/\.cpp$/.o/')"
    if [ ! -f "$obj" ] || [ "$src" -nt "$obj" ] || [ -n "$(find "$here/src" -name '*.h' -newer "$obj" | head -1)" ]; then
        echo "$src $obj"
    fi
done | xargs -r -P "${JOBS:-4}" -n 2 "$out/compile.sh"
rm -f "$out/libks_fuzz.a"
ar rcs "$out/libks_fuzz.a" "$out"/obj/*.o
targets="$*"
[ -n "$targets" ] || targets=$(cd "$here/fuzz" && ls fuzz_*.cpp | sed 's/\.cpp$//')
for t in $targets; do
    $CXX $flags -fsanitize=fuzzer "$here/fuzz/$t.cpp" "$out/libks_fuzz.a" $libs -o "$out/$t"
    echo "built $out/$t"
done
