// How a module built here carries its resources. On Windows the resource compiler turns the
// script into a .rsrc section that the loader maps with the image. Here the build puts the
// script's own text, and each header it includes, into the module as ELF notes (one note per
// file: owner WIN32_RESOURCE_NOTE_OWNER, descriptor = file name, NUL, file bytes). Notes are
// allocated and the linker gathers them into a PT_NOTE segment, so the platform finds them in
// the loaded image through the program headers -- no symbol is exported and no file is read
// from disk -- and reads the resources from the same text the Windows build compiles.
//
// A build embeds files with one WIN32_EMBED_RESOURCE_FILE line each in a translation unit of
// the module (cmake: win32_add_resource_script in platform/win32/ResourceScript.cmake).
#pragma once

#define WIN32_RESOURCE_NOTE_OWNER "Win32Rsrc"
#define WIN32_RESOURCE_NOTE_SCRIPT 1   // the resource script
#define WIN32_RESOURCE_NOTE_INCLUDE 2  // a file the script includes by a quoted name

#define WIN32_RESOURCE_STRINGIZE_VALUE(x) #x
#define WIN32_RESOURCE_STRINGIZE(x) WIN32_RESOURCE_STRINGIZE_VALUE(x)

// Embeds the file at hostPath (a string literal) under fileName with note type `type`.
#define WIN32_EMBED_RESOURCE_FILE(type, fileName, hostPath)                           \
    __asm__(".pushsection .note.win32.resources,\"a\",@note\n"                        \
            ".balign 4\n"                                                             \
            ".long 2f - 1f\n"                                                         \
            ".long 4f - 3f\n"                                                         \
            ".long " WIN32_RESOURCE_STRINGIZE(type) "\n"                              \
            "1: .asciz \"" WIN32_RESOURCE_NOTE_OWNER "\"\n"                           \
            "2: .balign 4\n"                                                          \
            "3: .asciz \"" fileName "\"\n"                                            \
            ".incbin \"" hostPath "\"\n"                                              \
            "4: .balign 4\n"                                                          \
            ".popsection\n");
