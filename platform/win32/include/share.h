// File sharing flags for _fsopen.
#pragma once

#define _SH_DENYRW 0x10  // deny read and write access to other opens
#define _SH_DENYWR 0x20  // deny write access
#define _SH_DENYRD 0x30  // deny read access
#define _SH_DENYNO 0x40  // permit read and write access
#define _SH_SECURE 0x80  // read-only sharing unless opened for reading only
