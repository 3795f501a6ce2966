#!/usr/bin/env bash
# Renders the program's two logo pictures and its desktop icon with ImageMagick. The rendered files
# are committed; run this again only to change the artwork.
#   Basinscope_Color_Transparent_Small.png  240 x 80, transparent background
#   HarwickeMfgLogo.jpg                     360 x 120, baseline JPEG
#   basinscope-reporter.png                 128 x 128, the desktop icon
set -euo pipefail
cd "$(dirname "$0")"
font=DejaVu-Sans-Bold

# Program logo: a water drop over three wave lines, and the name beside it.
convert -size 240x80 xc:none \
  -fill '#1f6fb2' -stroke none \
  -draw "path 'M 36,8 C 36,8 14,36 14,50 A 22,22 0 0 0 58,50 C 58,36 36,8 36,8 Z'" \
  -fill '#8fd0f5' -draw "ellipse 28,48 5,9 0,360" \
  -fill none -stroke '#1f6fb2' -strokewidth 3 \
  -draw "path 'M 4,74 Q 14,68 24,74 T 44,74 T 64,74'" \
  -stroke '#49a6de' \
  -draw "path 'M 70,62 Q 80,56 90,62 T 110,62 T 130,62 T 150,62 T 170,62 T 190,62 T 210,62 T 230,62'" \
  -stroke none -fill '#1f4e79' -font "$font" -pointsize 27 \
  -draw "text 70,44 'Basinscope'" \
  -define png:color-type=6 \
  PNG32:Basinscope_Color_Transparent_Small.png

# Maker's logo: a gear-like emblem and the company name on white.
convert -size 360x120 xc:white \
  -fill '#2d3e50' -stroke none -draw "circle 60,60 60,14" \
  -fill white -draw "circle 60,60 60,34" \
  -fill '#2d3e50' -draw "rectangle 54,4 66,24" -draw "rectangle 54,96 66,116" \
  -draw "rectangle 4,54 24,66" -draw "rectangle 96,54 116,66" \
  -fill '#c0392b' -draw "circle 60,60 60,48" \
  -fill '#2d3e50' -font "$font" -pointsize 34 -draw "text 130,58 'Harwicke'" \
  -fill '#c0392b' -font DejaVu-Sans -pointsize 20 -draw "text 132,90 'Manufacturing'" \
  -interlace none -quality 92 -sampling-factor 2x2 -strip \
  HarwickeMfgLogo.jpg

# Desktop icon: the program logo's water drop on a rounded tile.
convert -size 128x128 xc:none \
  -fill '#e8f4fc' -stroke '#1f6fb2' -strokewidth 4 -draw "roundrectangle 4,4 123,123 20,20" \
  -stroke none -fill '#1f6fb2' \
  -draw "path 'M 64,16 C 64,16 30,62 30,82 A 34,34 0 0 0 98,82 C 98,62 64,16 64,16 Z'" \
  -fill '#8fd0f5' -draw "ellipse 52,80 7,13 0,360" \
  PNG32:basinscope-reporter.png
