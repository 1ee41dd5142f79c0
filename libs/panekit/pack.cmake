# The embedded pack: the resource files of rsc/ (the framework resource
# script and its images) and the further files listed here: font files from
# the system's font packages, delivered unchanged, and tables generated at
# build time.
set(panekit_pack_files "")

# Fonts. The user-interface fonts, by their own file names; the program's
# requested names reach them through the alias table (fonts/FontNames.cpp).
foreach(font DejaVuSans.ttf DejaVuSansMono.ttf LiberationSans-Regular.ttf)
  string(MAKE_C_IDENTIFIER "KV_FONT_${font}" var)
  find_file(${var} ${font} PATHS /usr/share/fonts
    PATH_SUFFIXES truetype/dejavu truetype/liberation2 truetype/liberation
    NO_DEFAULT_PATH REQUIRED)
  list(APPEND panekit_pack_files ${${var}})
endforeach()

# Generated tables.
# The bidirectional class of every UTF-16 code unit, from the system's
# Unicode character database.
set(panekit_unicode_dir /usr/share/unicode)
set(panekit_bidiclass ${CMAKE_CURRENT_BINARY_DIR}/bidiclass.dat)
add_custom_command(OUTPUT ${panekit_bidiclass}
  COMMAND bidiclass ${panekit_unicode_dir}/UnicodeData.txt ${panekit_unicode_dir}/DerivedAge.txt ${panekit_bidiclass}
  DEPENDS bidiclass ${panekit_unicode_dir}/UnicodeData.txt ${panekit_unicode_dir}/DerivedAge.txt
  COMMENT "Generating the bidirectional class table"
  VERBATIM)
list(APPEND panekit_pack_files ${panekit_bidiclass})

# The stock round images of buttons and tabs, drawn by kvround.
set(panekit_round_dir ${CMAKE_CURRENT_BINARY_DIR}/round_images)
set(panekit_round_images "")
foreach(n 1 2 3 4 5 6)
  list(APPEND panekit_round_images ${panekit_round_dir}/round${n}w.png ${panekit_round_dir}/hround${n}w.png)
endforeach()
foreach(n 1 2 3 4)
  list(APPEND panekit_round_images ${panekit_round_dir}/round${n}ws.png)
endforeach()
list(APPEND panekit_round_images ${panekit_round_dir}/round1wt.png)
add_custom_command(OUTPUT ${panekit_round_images}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${panekit_round_dir}
  COMMAND kvround ${panekit_round_dir}
  DEPENDS kvround
  COMMENT "Drawing the stock round images"
  VERBATIM)
list(APPEND panekit_pack_files ${panekit_round_images})

# The small pictures of the user interface, drawn by kvicons.
set(panekit_icon_dir ${CMAKE_CURRENT_BINARY_DIR}/icon_images)
set(panekit_icon_images "")
foreach(name close.bmp minimize.bmp domax.ico dounmax.ico chkno.bmp chkyes.bmp rbtnno.bmp rbtnyes.bmp
    DarkCkNo.png DarkCkYes.png DarkRbNo.png DarkRbYes.png folder.bmp uplevel.png logo.bmp portrait.ico
    lndscape.ico floppy.bmp cdrom.bmp network.bmp disk.bmp nestp.png nestm.png verify.png cmenubkgnd.png
    cmenubkgnd2.png rbedit.ico markitem.png UpArrow.png DownArrow.png LeftArrow.png RightArrow.png
    file.ico edit.ico view.ico draw.ico help.ico New.ico Open.ico Save.ico Print.ico Undo.ico Redo.ico Cut.ico
    Copy.ico Paste.ico zoomin.ico zoomout.ico line.ico rect.ico circle.ico text.ico browser.ico screencap.ico
    lyrnest.ico lyrunnest.ico newlyr.ico dellyr.ico nodrop.png LEAVES.BMP)
  list(APPEND panekit_icon_images ${panekit_icon_dir}/${name})
endforeach()
add_custom_command(OUTPUT ${panekit_icon_images}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${panekit_icon_dir}
  COMMAND kvicons ${panekit_icon_dir}
  DEPENDS kvicons
  COMMENT "Drawing the pictures of the user interface"
  VERBATIM)
list(APPEND panekit_pack_files ${panekit_icon_images})
# The cursor images of our own, drawn by kvcursor.
set(panekit_cursor_dir ${CMAKE_CURRENT_BINARY_DIR}/cursor_images)
set(panekit_cursor_images ${panekit_cursor_dir}/HelpArrow.png ${panekit_cursor_dir}/BlueArrow.png)
add_custom_command(OUTPUT ${panekit_cursor_images}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${panekit_cursor_dir}
  COMMAND kvcursor ${panekit_cursor_dir}
  DEPENDS kvcursor
  COMMENT "Drawing the cursor images"
  VERBATIM)
list(APPEND panekit_pack_files ${panekit_cursor_images})

# The drawing fonts, converted by kvhershey from the Hershey Roman fonts,
# with the acknowledgement the data's licence asks to ship beside them.
set(panekit_hershey_dir /usr/share/hershey-fonts)
set(panekit_drawfont_dir ${CMAKE_CURRENT_BINARY_DIR}/drawing_fonts)
set(panekit_drawfonts ${panekit_drawfont_dir}/smooth.fnt ${panekit_drawfont_dir}/simplex.shx
  ${panekit_drawfont_dir}/hershey-fonts.txt)
add_custom_command(OUTPUT ${panekit_drawfonts}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${panekit_drawfont_dir}
  COMMAND kvhershey ${panekit_hershey_dir} ${panekit_drawfont_dir}
  DEPENDS kvhershey ${panekit_hershey_dir}/rowmand.jhf ${panekit_hershey_dir}/rowmans.jhf
  COMMENT "Converting the drawing fonts"
  VERBATIM)
list(APPEND panekit_pack_files ${panekit_drawfonts})
install(FILES ${panekit_drawfont_dir}/hershey-fonts.txt DESTINATION share/doc/korvane)
# Small fonts of the same data for the font tests and the fuzzing seeds.
set(KV_FONT_FIXTURE_DIR ${CMAKE_BINARY_DIR}/font_fixtures CACHE INTERNAL "")
set(panekit_font_fixtures ${KV_FONT_FIXTURE_DIR}/small.fnt ${KV_FONT_FIXTURE_DIR}/small.shx
  ${KV_FONT_FIXTURE_DIR}/plain.shx ${KV_FONT_FIXTURE_DIR}/plainfull.shx)
add_custom_command(OUTPUT ${panekit_font_fixtures}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KV_FONT_FIXTURE_DIR}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KV_FONT_FIXTURE_DIR}/out
  COMMAND kvhershey ${panekit_hershey_dir} ${KV_FONT_FIXTURE_DIR}/out ${KV_FONT_FIXTURE_DIR}
  DEPENDS kvhershey ${panekit_hershey_dir}/rowmand.jhf ${panekit_hershey_dir}/rowmans.jhf
  COMMENT "Converting the font fixtures"
  VERBATIM)
add_custom_target(kv_font_fixtures DEPENDS ${panekit_font_fixtures})

kv_add_pack(panekit panekit ${CMAKE_SOURCE_DIR}/rsc FILES ${panekit_pack_files})
