# Writes a style sheet without its comments (and the lines they leave
# empty), for the page. Usage: cmake -DSOURCE=IN -DOUTPUT=OUT -P strip_comments.cmake
file(READ ${SOURCE} style)
string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/" "" style "${style}")
string(REGEX REPLACE "\n[ \t]*\n+" "\n" style "${style}")
string(REGEX REPLACE "^\n+" "" style "${style}")
file(WRITE ${OUTPUT} "${style}")
