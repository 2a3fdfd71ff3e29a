# Turns one file into a C++ array so that simhost carries it inside the
# program (the text font: the Windows build then needs no font path).
# Usage: cmake -DIN=file -DOUT=source.cpp -DNAME=Symbol -P embed_file.cmake
# Defines `const unsigned char NAME[]` and `const unsigned long NAMESize`.
file(READ ${IN} hex HEX)
string(LENGTH "${hex}" len)
math(EXPR size "${len} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
# One line per 32 bytes keeps the generated file readable for a compiler.
string(REGEX REPLACE "((0x..,){32})" "\\1\n" bytes "${bytes}")
get_filename_component(base ${IN} NAME)
file(WRITE ${OUT}.tmp "// Generated from ${base}; do not edit.\nextern const unsigned char ${NAME}[];\nextern const unsigned long ${NAME}Size;\nconst unsigned char ${NAME}[] = {\n${bytes}};\nconst unsigned long ${NAME}Size = ${size};\n")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.tmp)
