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
# A 36-unit picture space like the pictures'; the badge fills it. The "any" icon draws the
# pictures large; the maskable one keeps them inside the central circle (40% of the side)
# that every launcher's mask (circle, squircle, teardrop) leaves whole.
function(write_icon file pictures_transform)
  file(WRITE ${file} "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 36 36\" width=\"36\" height=\"36\">
<defs><linearGradient id=\"sky\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">
<stop offset=\"0\" stop-color=\"#2b3a55\"/><stop offset=\"1\" stop-color=\"#1d2430\"/></linearGradient></defs>
<rect width=\"36\" height=\"36\" fill=\"url(#sky)\"/>
<g transform=\"${pictures_transform}\">
<circle cx=\"18\" cy=\"13\" r=\"9\" fill=\"#f4900c\" opacity=\"0.2\"/>
<g transform=\"translate(10.5 4) scale(0.42)\">${flame}</g>
<g transform=\"translate(9 14.5) scale(0.5)\">${engine}</g>
</g>
</svg>
")
endfunction()
write_icon(${OUT}/icon.svg "")
write_icon(${OUT}/icon-maskable.svg "translate(18 18) scale(0.74) translate(-18 -18)")

function(render svg size png)
  execute_process(COMMAND ${RSVG} -w ${size} -h ${size} ${svg} -o ${png} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "rsvg-convert failed on ${svg}")
  endif()
endfunction()
foreach(size 48 192 512)
  render(${OUT}/icon.svg ${size} ${OUT}/icon-${size}.png)
endforeach()
render(${OUT}/icon-maskable.svg 512 ${OUT}/icon-maskable-512.png)
