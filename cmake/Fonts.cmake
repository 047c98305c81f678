# The game's two font names and the default font, resolved to open-licence fonts from Debian
# packages. Each entry:
#   <name the game opens>  <Debian package>  <installed font file>
# The build copies them into its resources (the build tree, the browser and Windows builds carry
# them); an install links them to the font packages' own files instead (cmake/Install.cmake).
set(PEA_FONT_ALIASES
  "CartoonistKooky.otf" fonts-comic-neue /usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf
  "digital-7.ttf"       fonts-dseg       /usr/share/fonts/truetype/dseg/DSEG7Classic-Bold.ttf
  "DejaVuSans.ttf"      fonts-dejavu-core /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
