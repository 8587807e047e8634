#!/bin/sh
# Makes the demo family's pictures (demo/*.PCX) and the PCX test fixtures
# (tests/fixtures/pcx/) with ImageMagick and netpbm. Run from anywhere:
#   sh tools/pictures/make_pictures.sh
# Needs: imagemagick, netpbm, python3.
set -eu
top=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# The 16 colours of the planar graphics mode, in their register order: a
# 16-colour picture is shown in these whatever its header's palette says.
printf 'P3\n16 1\n255\n0 0 0 0 0 170 0 170 0 0 170 170 170 0 0 170 0 170 170 85 0 170 170 170 85 85 85 85 85 255 85 255 85 85 255 255 255 85 85 255 85 255 255 255 85 255 255 255\n' > ega.ppm

# Sets the version byte of a PCX file.
set_version() {
    python3 -c 'import sys
p = sys.argv[1]; d = bytearray(open(p, "rb").read()); d[1] = int(sys.argv[2]); open(p, "wb").write(d)' "$1" "$2"
}

# A planar 16-colour PCX in the graphics mode's own colours.
to_pcx16() {
    convert "$1" -dither None -remap ega.ppm "$work/remap.ppm"
    ppmtopcx -palette=ega.ppm -planes=4 "$work/remap.ppm" > "$2" 2>/dev/null
}

# ---- the demo family ----
# The Hartwell farmhouse: a scene in the 16 colours.
convert -size 360x220 xc:'#5555FF' +antialias \
    -fill '#00AA00' -draw 'ellipse 60,230 200,80 0,360' -draw 'ellipse 300,240 180,90 0,360' \
    -fill '#FFFF55' -draw 'circle 300,45 325,45' \
    -fill '#AA0000' -draw 'rectangle 110,110 230,190' \
    -fill '#555555' -draw 'polygon 100,112 170,60 240,112' \
    -fill '#AA5500' -draw 'rectangle 160,145 182,190' \
    -fill '#55FFFF' -draw 'rectangle 122,125 148,145' -draw 'rectangle 196,125 222,145' \
    -fill '#AAAAAA' -draw 'rectangle 200,70 212,95' \
    -fill '#AA5500' -draw 'rectangle 40,120 50,190' \
    -fill '#55FF55' -draw 'circle 45,110 75,110' \
    -fill '#FFFFFF' -draw 'ellipse 80,40 40,12 0,360' -draw 'ellipse 120,50 30,10 0,360' \
    -fill '#000000' -draw 'rectangle 0,190 359,219' \
    -fill '#FFFFFF' -pointsize 14 -draw "text 96,210 'Hartwell farm, 1898'" farm.png
to_pcx16 farm.png "$top/demo/FARM.PCX"

# Thomas Edward Hartwell: a portrait in 256 colours (the shading needs them).
convert -size 320x200 gradient:'#302010-#c0a070' \
    -fill '#1a1a40' -draw 'ellipse 160,230 110,90 0,360' \
    -fill '#e8c8a8' -draw 'rectangle 148,120 172,150' \
    -fill '#f0d0b0' -draw 'ellipse 160,90 42,54 0,360' \
    -fill '#604020' -draw 'ellipse 160,50 44,20 180,360' \
    -fill '#ffffff' -draw 'ellipse 145,85 8,5 0,360' -draw 'ellipse 175,85 8,5 0,360' \
    -fill '#203060' -draw 'circle 145,85 148,85' -draw 'circle 175,85 178,85' \
    -fill '#804030' -draw 'ellipse 160,118 12,4 0,360' \
    -fill '#503018' -draw 'ellipse 160,108 16,4 0,180' \
    -blur 0x1 -colors 256 thomas.png
convert thomas.png thomas.ppm
ppmtopcx -8bit thomas.ppm > "$top/demo/THOMAS.PCX" 2>/dev/null

# The church at Ashby where Thomas and Margaret married: a full-screen
# 16-colour picture, 640 x 350.
convert -size 640x350 xc:'#0000AA' +antialias \
    -fill '#00AA00' -draw 'rectangle 0,260 639,349' \
    -fill '#AAAAAA' -draw 'rectangle 220,140 420,270' -draw 'rectangle 290,60 350,140' \
    -fill '#555555' -draw 'polygon 280,62 320,10 360,62' -draw 'polygon 210,142 320,100 430,142' \
    -fill '#AA5500' -draw 'rectangle 300,210 340,270' \
    -fill '#FFFF55' -draw 'rectangle 240,170 270,200' -draw 'rectangle 370,170 400,200' \
    -draw 'circle 320,90 330,90' \
    -fill '#FFFFFF' -draw 'circle 560,60 580,60' \
    -fill '#55FF55' -draw 'circle 100,230 50,230' -draw 'circle 540,230 590,230' \
    -fill '#AA5500' -draw 'rectangle 95,240 105,270' -draw 'rectangle 535,240 545,270' \
    -fill '#FFFFFF' -pointsize 18 -draw "text 210,300 'St Mary, Ashby - 1874'" church.png
to_pcx16 church.png "$top/demo/CHURCH.PCX"

# ---- test fixtures ----
fx="$top/tests/fixtures/pcx"
mkdir -p "$fx"
convert -size 100x50 xc:navy +antialias -fill yellow -draw 'circle 20,20 30,20' \
    -fill red -draw 'rectangle 50,10 90,40' -fill lime -draw 'line 0,49 99,0' \
    -fill white -draw 'rectangle 5,40 12,47' small.png
convert small.png small.ppm
ppmtopcx -planes=4 small.ppm > "$fx/p16small.pcx" 2>/dev/null
ppmtopcx -8bit small.ppm > "$fx/p256sml.pcx" 2>/dev/null
cp "$fx/p256sml.pcx" "$fx/v3_256.pcx"
set_version "$fx/v3_256.pcx" 3
# Full screen and larger than the screen, 16 colours; the stripes and the
# diagonal show any slip of a plane or a row.
convert -size 640x350 xc:black +antialias -fill '#AA0000' -draw 'rectangle 0,0 639,3' \
    -fill '#00AA00' -draw 'line 0,0 349,349' -fill '#5555FF' -draw 'rectangle 600,300 639,349' \
    -fill white -draw 'rectangle 0,340 639,349' -fill yellow -draw 'circle 320,175 400,175' full.png
to_pcx16 full.png "$fx/p16full.pcx"
convert -size 700x400 pattern:checkerboard -fill '#AA00AA' -draw 'rectangle 630,0 699,399' \
    -fill '#00AAAA' -draw 'rectangle 0,315 699,399' -colors 16 large.png
convert large.png large.ppm
ppmtopcx -planes=4 large.ppm > "$fx/p16large.pcx" 2>/dev/null
convert -size 400x250 gradient:red-blue -fill yellow -draw 'rectangle 300,0 399,249' \
    -fill lime -draw 'rectangle 0,190 399,249' -colors 200 large256.png
convert large256.png large256.ppm
ppmtopcx -8bit large256.ppm > "$fx/p256lrg.pcx" 2>/dev/null
# ImageMagick's own 256-colour files, one smaller and one larger than the screen.
convert -seed 5 -size 120x80 plasma:fractal -colors 256 -type palette PCX:"$fx/im256sml.pcx"
convert -size 360x220 gradient:yellow-navy -fill red -draw 'circle 180,110 220,110' -colors 256 \
    -type palette PCX:"$fx/im256lrg.pcx"
# A version-2 picture: one plane of one bit a pixel, drawn into all four planes.
convert -size 200x80 xc:white -fill black -draw 'rectangle 10,10 60,70' -draw 'circle 140,40 170,40' \
    -monochrome mono.pbm
ppmtopcx mono.pbm > "$fx/v2mono.pcx" 2>/dev/null
set_version "$fx/v2mono.pcx" 2
echo "pictures made"
