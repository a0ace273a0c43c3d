# Copies a module-definition file without its DATA exports: cmake -DINPUT=in.def -DOUTPUT=out.def -P this file.
# An import library made from the copy offers only functions, so that importing data fails the link.
file(STRINGS ${INPUT} lines)
list(FILTER lines EXCLUDE REGEX " DATA$")
list(JOIN lines "\n" text)
file(WRITE ${OUTPUT} "${text}\n")
