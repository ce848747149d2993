# Draws the home-screen icons from the game's own pictures: the fire engine under a flame on
# the game's night-blue badge. Run with -DASSETS=... -DOUT=... -DRSVG=... (cmake -P).
function(inner_svg file out_var)
  file(READ ${file} svg)
  string(REGEX REPLACE "^<svg[^>]*>" "" svg "${svg}")
  string(REGEX REPLACE "</svg>[ \n]*$" "" svg "${svg}")
  set(${out_var} "${svg}" PARENT_SCOPE)
endfunction()

inner_svg(${ASSETS}/fire.svg flame)
inner_svg(${ASSETS}/fire-engine.svg engine)
# A 36-unit picture space like the pictures'; the badge fills it, so a launcher's mask
# (circle, squircle) cuts only background.
set(icon "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 36 36\" width=\"36\" height=\"36\">
<defs><linearGradient id=\"sky\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">
<stop offset=\"0\" stop-color=\"#2b3a55\"/><stop offset=\"1\" stop-color=\"#1d2430\"/></linearGradient></defs>
<rect width=\"36\" height=\"36\" fill=\"url(#sky)\"/>
<circle cx=\"18\" cy=\"13\" r=\"9\" fill=\"#f4900c\" opacity=\"0.2\"/>
<g transform=\"translate(10.5 4) scale(0.42)\">${flame}</g>
<g transform=\"translate(9 14.5) scale(0.5)\">${engine}</g>
</svg>
")
file(WRITE ${OUT}/icon.svg "${icon}")
foreach(size 192 512)
  execute_process(COMMAND ${RSVG} -w ${size} -h ${size} ${OUT}/icon.svg -o ${OUT}/icon-${size}.png
                  RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "rsvg-convert failed on the icon")
  endif()
endforeach()
