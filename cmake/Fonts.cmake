# The game's two font names and the default font, resolved to open-licence fonts from Debian
# packages. Each entry:
#   <name the game opens>  <Debian package>  <installed font file>
# The build copies them into its resources (the build tree, the browser and Windows builds carry
# them); an install links them to the font packages' own files instead (cmake/Install.cmake).
set(PEA_FONT_ALIASES
  "CartoonistKooky.otf" fonts-comic-neue /usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf
  "digital-7.ttf"       fonts-dseg       /usr/share/fonts/truetype/dseg/DSEG7Classic-Bold.ttf
  "DejaVuSans.ttf"      fonts-dejavu-core /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)

# The same table as three lists, one entry of each per font:
#   foreach(alias package source IN ZIP_LISTS PEA_FONT_NAMES PEA_FONT_PACKAGES PEA_FONT_FILES)
set(PEA_FONT_NAMES)
set(PEA_FONT_PACKAGES)
set(PEA_FONT_FILES)
list(LENGTH PEA_FONT_ALIASES pea_font_entries)
math(EXPR pea_font_last "${pea_font_entries} - 1")
foreach(pea_font_i RANGE 0 ${pea_font_last} 3)
  math(EXPR pea_font_j "${pea_font_i} + 1")
  math(EXPR pea_font_k "${pea_font_i} + 2")
  list(GET PEA_FONT_ALIASES ${pea_font_i} pea_font_name)
  list(GET PEA_FONT_ALIASES ${pea_font_j} pea_font_package)
  list(GET PEA_FONT_ALIASES ${pea_font_k} pea_font_file)
  list(APPEND PEA_FONT_NAMES ${pea_font_name})
  list(APPEND PEA_FONT_PACKAGES ${pea_font_package})
  list(APPEND PEA_FONT_FILES ${pea_font_file})
endforeach()
