// Preloaded into verdigo-host (LD_PRELOAD), this library fails one file-system call of a run on request, so that a
// test can watch how the host and the plug-in answer each failure a disk may give.
//
// Only calls on files below VERDIGO_FAULT_ROOT count: what the dynamic loader, a sanitizer's runtime or the C++
// library reads elsewhere is nobody's output and varies between builds. A call is known by its kind, the file's
// path below the root and how many calls of that kind met that path before it ("write out/scene.vsc 3"), never by
// a global index: the render's threads and the random names of partial files would shift a global one from run to
// run. A partial file's random part is masked for the same reason.
//
//   VERDIGO_FAULT_ROOT=DIR       the folder whose files count (required; nothing counts without it)
//   VERDIGO_FAULT_COUNT=FILE     each counted call is appended to FILE as "KIND OCCURRENCE PATH", and a failure
//                                made as "FAILED KIND OCCURRENCE PATH"
//   VERDIGO_FAULT_AT=KEYS        the calls to fail, "KIND OCCURRENCE PATH" each, separated by '|'
//   VERDIGO_FAULT=ERROR          EIO, ENOSPC, EACCES, EINTR (the call does nothing and may be made again) or SHORT
//                                (a read or write moves half of what it was asked for)
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#define MAX_KEYS 4096
#define MAX_FAULTS 4
#define KEY_BYTES (PATH_MAX + 64)

typedef struct {
    char path[PATH_MAX];
    char kind[16];
    long count;
} Seen;

static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
static char root[PATH_MAX];
static size_t rootLength;
static int countFile = -1;
static char faults[MAX_FAULTS][KEY_BYTES];
static int faultCount;
static int faultError;
static int shortFault;
static Seen seen[MAX_KEYS];
static int seenCount;
static __thread int inside;

// The next definition of a wrapped function (the sanitizer's, then the C library's), looked up once.
#define REAL(name) \
    ({ \
        static __typeof__(&name) real_; \
        if (real_ == NULL) real_ = (__typeof__(&name))Real(#name); \
        real_; \
    })
static void* Real(const char* name)
{
    void* real = dlsym(RTLD_NEXT, name);
    if (real == NULL) abort();
    return real;
}

static ssize_t RawWrite(int fd, const char* text, size_t bytes)
{
    return syscall(SYS_write, fd, text, bytes);
}

__attribute__((constructor)) static void Start(void)
{
    const char* rootValue = getenv("VERDIGO_FAULT_ROOT");
    if (rootValue == NULL || realpath(rootValue, root) == NULL) return;
    rootLength = strlen(root);
    const char* countPath = getenv("VERDIGO_FAULT_COUNT");
    if (countPath != NULL) {
        countFile = (int)syscall(SYS_openat, AT_FDCWD, countPath, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    }
    const char* at = getenv("VERDIGO_FAULT_AT");
    for (const char* key = at; key != NULL && *key != '\0' && faultCount < MAX_FAULTS;) {
        const char* end = strchr(key, '|');
        const size_t length = end ? (size_t)(end - key) : strlen(key);
        if (length < KEY_BYTES) memcpy(faults[faultCount++], key, length);
        key = end ? end + 1 : key + length;
    }
    const char* error = getenv("VERDIGO_FAULT");
    if (error == NULL || strcmp(error, "EIO") == 0) faultError = EIO;
    else if (strcmp(error, "ENOSPC") == 0) faultError = ENOSPC;
    else if (strcmp(error, "EACCES") == 0) faultError = EACCES;
    else if (strcmp(error, "EINTR") == 0) faultError = EINTR;
    else if (strcmp(error, "SHORT") == 0) shortFault = 1;
    else abort();
}

// A partial file's name, `.NAME.RANDOM.partial`, with RANDOM as twelve '?'.
static void MaskPartialName(char* path)
{
    static const char suffix[] = ".partial";
    const size_t length = strlen(path);
    const size_t suffixLength = sizeof(suffix) - 1;
    const size_t random = 12;
    char* name = strrchr(path, '/');
    name = name ? name + 1 : path;
    if (name[0] != '.' || length < suffixLength + random + 1) return;
    if (strcmp(path + length - suffixLength, suffix) != 0) return;
    char* start = path + length - suffixLength - random;
    if (start - 1 <= name || start[-1] != '.') return;
    memset(start, '?', random);
}

// The path below the root of `name` (taken from the folder `dirfd`), or NULL for a file elsewhere.
static const char* BelowRoot(int dirfd, const char* name, char* full)
{
    if (rootLength == 0 || name == NULL) return NULL;
    if (name[0] == '/') {
        if (strlen(name) >= PATH_MAX) return NULL;
        strcpy(full, name);
    } else {
        char folder[PATH_MAX];
        if (dirfd == AT_FDCWD) {
            if (getcwd(folder, sizeof(folder)) == NULL) return NULL;
        } else {
            char link[64];
            snprintf(link, sizeof(link), "/proc/self/fd/%d", dirfd);
            const ssize_t got = REAL(readlink)(link, folder, sizeof(folder) - 1);
            if (got < 0) return NULL;
            folder[got] = '\0';
        }
        if (snprintf(full, PATH_MAX, "%s/%s", folder, name) >= PATH_MAX) return NULL;
    }
    if (strncmp(full, root, rootLength) != 0 || full[rootLength] != '/') return NULL;
    MaskPartialName(full);
    return full + rootLength + 1;
}

// The path below the root of the file open as `fd`.
static const char* FileBelowRoot(int fd, char* full)
{
    if (rootLength == 0 || fd < 0) return NULL;
    char link[64];
    snprintf(link, sizeof(link), "/proc/self/fd/%d", fd);
    char target[PATH_MAX];
    const ssize_t got = REAL(readlink)(link, target, sizeof(target) - 1);
    if (got < 0) return NULL;
    target[got] = '\0';
    static const char deleted[] = " (deleted)";
    const size_t length = strlen(target);
    if (length > sizeof(deleted) - 1 && strcmp(target + length - (sizeof(deleted) - 1), deleted) == 0) {
        target[length - (sizeof(deleted) - 1)] = '\0';
    }
    return BelowRoot(AT_FDCWD, target, full);
}

typedef enum { PASS, FAIL, SHORTEN } Verdict;

// Counts the call; whether to make it fail, make it short, or let it pass.
static Verdict Count(const char* kind, const char* path, int shortens)
{
    if (path == NULL || inside) return PASS;
    inside = 1;
    pthread_mutex_lock(&lock);
    long occurrence = 0;
    int index = 0;
    while (index < seenCount && (strcmp(seen[index].kind, kind) != 0 || strcmp(seen[index].path, path) != 0)) ++index;
    if (index < seenCount) {
        occurrence = ++seen[index].count;
    } else if (seenCount < MAX_KEYS) {
        snprintf(seen[index].kind, sizeof(seen[index].kind), "%s", kind);
        snprintf(seen[index].path, sizeof(seen[index].path), "%s", path);
        seen[index].count = occurrence = 1;
        ++seenCount;
    }
    char key[KEY_BYTES];
    const int keyLength = snprintf(key, sizeof(key), "%s %ld %s", kind, occurrence, path);
    Verdict verdict = PASS;
    for (int fault = 0; fault < faultCount; ++fault) {
        if (strcmp(faults[fault], key) == 0 && (!shortFault || shortens)) verdict = shortFault ? SHORTEN : FAIL;
    }
    if (countFile >= 0) {
        char line[KEY_BYTES + 16];
        const int lineLength = snprintf(line, sizeof(line), "%s%.*s\n", verdict == PASS ? "" : "FAILED ",
                                        keyLength, key);
        RawWrite(countFile, line, (size_t)lineLength);
    }
    pthread_mutex_unlock(&lock);
    inside = 0;
    return verdict;
}

#define FAIL_AS(value) \
    do { \
        errno = faultError; \
        return value; \
    } while (0)

static int OpenAt(int dirfd, const char* path, int flags, mode_t mode, const char* kind)
{
    char full[PATH_MAX];
    if (Count(kind, BelowRoot(dirfd, path, full), 0) == FAIL) FAIL_AS(-1);
    return (int)syscall(SYS_openat, dirfd, path, flags, mode);
}

static mode_t ModeOf(int flags, va_list args)
{
    return (flags & (O_CREAT | __O_TMPFILE)) ? va_arg(args, mode_t) : 0;
}

int open(const char* path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = ModeOf(flags, args);
    va_end(args);
    return OpenAt(AT_FDCWD, path, flags, mode, "open");
}
int open64(const char* path, int flags, ...) __attribute__((alias("open")));

int openat(int dirfd, const char* path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = ModeOf(flags, args);
    va_end(args);
    return OpenAt(dirfd, path, flags, mode, "open");
}
int openat64(int dirfd, const char* path, int flags, ...) __attribute__((alias("openat")));

int __open_2(const char* path, int flags)
{
    return OpenAt(AT_FDCWD, path, flags, 0, "open");
}
int __open64_2(const char* path, int flags) __attribute__((alias("__open_2")));
int __openat_2(int dirfd, const char* path, int flags)
{
    return OpenAt(dirfd, path, flags, 0, "open");
}
int __openat64_2(int dirfd, const char* path, int flags) __attribute__((alias("__openat_2")));

// Size for a short transfer: half, and at least one byte less than asked.
static size_t Shortened(size_t bytes)
{
    return bytes / 2;
}

static Verdict CountTransfer(const char* kind, int fd, size_t bytes)
{
    char full[PATH_MAX];
    return Count(kind, FileBelowRoot(fd, full), bytes > 1);
}

ssize_t read(int fd, void* buffer, size_t bytes)
{
    const Verdict verdict = CountTransfer("read", fd, bytes);
    if (verdict == FAIL) FAIL_AS(-1);
    return REAL(read)(fd, buffer, verdict == SHORTEN ? Shortened(bytes) : bytes);
}

ssize_t write(int fd, const void* buffer, size_t bytes)
{
    const Verdict verdict = CountTransfer("write", fd, bytes);
    if (verdict == FAIL) FAIL_AS(-1);
    return REAL(write)(fd, buffer, verdict == SHORTEN ? Shortened(bytes) : bytes);
}

ssize_t pread(int fd, void* buffer, size_t bytes, off_t offset)
{
    const Verdict verdict = CountTransfer("read", fd, bytes);
    if (verdict == FAIL) FAIL_AS(-1);
    return REAL(pread)(fd, buffer, verdict == SHORTEN ? Shortened(bytes) : bytes, offset);
}
ssize_t pread64(int fd, void* buffer, size_t bytes, off_t offset) __attribute__((alias("pread")));

ssize_t pwrite(int fd, const void* buffer, size_t bytes, off_t offset)
{
    const Verdict verdict = CountTransfer("write", fd, bytes);
    if (verdict == FAIL) FAIL_AS(-1);
    return REAL(pwrite)(fd, buffer, verdict == SHORTEN ? Shortened(bytes) : bytes, offset);
}
ssize_t pwrite64(int fd, const void* buffer, size_t bytes, off_t offset) __attribute__((alias("pwrite")));

// A call on an open file, failed with the error asked for.
#define ON_FILE(kind, fd, call) \
    do { \
        char full[PATH_MAX]; \
        if (Count(kind, FileBelowRoot(fd, full), 0) == FAIL) FAIL_AS(-1); \
        return call; \
    } while (0)

// A call on a path (below `dirfd`).
#define ON_PATH(kind, dirfd, path, call) \
    do { \
        char full[PATH_MAX]; \
        if (Count(kind, BelowRoot(dirfd, path, full), 0) == FAIL) FAIL_AS(-1); \
        return call; \
    } while (0)

int close(int fd)
{
    // The count reads the descriptor's path before it goes.
    ON_FILE("close", fd, REAL(close)(fd));
}

int fsync(int fd)
{
    ON_FILE("fsync", fd, REAL(fsync)(fd));
}

int fdatasync(int fd)
{
    ON_FILE("fsync", fd, REAL(fdatasync)(fd));
}

int fchmod(int fd, mode_t mode)
{
    ON_FILE("fchmod", fd, REAL(fchmod)(fd, mode));
}

int fchown(int fd, uid_t owner, gid_t group)
{
    ON_FILE("fchown", fd, REAL(fchown)(fd, owner, group));
}

int ftruncate(int fd, off_t length)
{
    ON_FILE("ftruncate", fd, REAL(ftruncate)(fd, length));
}
int ftruncate64(int fd, off_t length) __attribute__((alias("ftruncate")));

int fstat(int fd, struct stat* info)
{
    ON_FILE("stat", fd, REAL(fstat)(fd, info));
}
int fstat64(int fd, struct stat64* info)
{
    ON_FILE("stat", fd, REAL(fstat64)(fd, info));
}

int stat(const char* path, struct stat* info)
{
    ON_PATH("stat", AT_FDCWD, path, REAL(stat)(path, info));
}
int stat64(const char* path, struct stat64* info)
{
    ON_PATH("stat", AT_FDCWD, path, REAL(stat64)(path, info));
}

int lstat(const char* path, struct stat* info)
{
    ON_PATH("stat", AT_FDCWD, path, REAL(lstat)(path, info));
}
int lstat64(const char* path, struct stat64* info)
{
    ON_PATH("stat", AT_FDCWD, path, REAL(lstat64)(path, info));
}

int fstatat(int dirfd, const char* path, struct stat* info, int flags)
{
    if (path[0] == '\0' && (flags & AT_EMPTY_PATH)) {
        ON_FILE("stat", dirfd, REAL(fstatat)(dirfd, path, info, flags));
    }
    ON_PATH("stat", dirfd, path, REAL(fstatat)(dirfd, path, info, flags));
}
int fstatat64(int dirfd, const char* path, struct stat64* info, int flags)
{
    if (path[0] == '\0' && (flags & AT_EMPTY_PATH)) {
        ON_FILE("stat", dirfd, REAL(fstatat64)(dirfd, path, info, flags));
    }
    ON_PATH("stat", dirfd, path, REAL(fstatat64)(dirfd, path, info, flags));
}

int statx(int dirfd, const char* path, int flags, unsigned int mask, struct statx* info)
{
    if (path[0] == '\0' && (flags & AT_EMPTY_PATH)) {
        ON_FILE("stat", dirfd, REAL(statx)(dirfd, path, flags, mask, info));
    }
    ON_PATH("stat", dirfd, path, REAL(statx)(dirfd, path, flags, mask, info));
}

int access(const char* path, int mode)
{
    ON_PATH("stat", AT_FDCWD, path, REAL(access)(path, mode));
}

int faccessat(int dirfd, const char* path, int mode, int flags)
{
    ON_PATH("stat", dirfd, path, REAL(faccessat)(dirfd, path, mode, flags));
}

ssize_t readlink(const char* path, char* buffer, size_t bytes)
{
    ON_PATH("readlink", AT_FDCWD, path, REAL(readlink)(path, buffer, bytes));
}

ssize_t readlinkat(int dirfd, const char* path, char* buffer, size_t bytes)
{
    ON_PATH("readlink", dirfd, path, REAL(readlinkat)(dirfd, path, buffer, bytes));
}

int rename(const char* from, const char* to)
{
    ON_PATH("rename", AT_FDCWD, to, REAL(rename)(from, to));
}

int renameat(int fromDir, const char* from, int toDir, const char* to)
{
    ON_PATH("rename", toDir, to, REAL(renameat)(fromDir, from, toDir, to));
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned int flags)
{
    ON_PATH("rename", toDir, to, REAL(renameat2)(fromDir, from, toDir, to, flags));
}

int unlink(const char* path)
{
    ON_PATH("unlink", AT_FDCWD, path, REAL(unlink)(path));
}

int unlinkat(int dirfd, const char* path, int flags)
{
    ON_PATH("unlink", dirfd, path, REAL(unlinkat)(dirfd, path, flags));
}

int mkdir(const char* path, mode_t mode)
{
    ON_PATH("mkdir", AT_FDCWD, path, REAL(mkdir)(path, mode));
}

int mkdirat(int dirfd, const char* path, mode_t mode)
{
    ON_PATH("mkdir", dirfd, path, REAL(mkdirat)(dirfd, path, mode));
}

int fchmodat(int dirfd, const char* path, mode_t mode, int flags)
{
    ON_PATH("fchmod", dirfd, path, REAL(fchmodat)(dirfd, path, mode, flags));
}

// The random part of a partial file's name: counted as a call of its own, with no path, since failing it must fail
// the write that wanted the name.
ssize_t getrandom(void* buffer, size_t bytes, unsigned int flags)
{
    if (rootLength != 0 && Count("getrandom", "-", 0) == FAIL) FAIL_AS(-1);
    return REAL(getrandom)(buffer, bytes, flags);
}

// openat2 has no wrapper in the C library: a program reaches it through syscall(), which is wrapped for it alone.
long syscall(long number, ...)
{
    va_list args;
    va_start(args, number);
    long a[6];
    for (int i = 0; i < 6; ++i) a[i] = va_arg(args, long);
    va_end(args);
#ifdef SYS_openat2
    if (number == SYS_openat2) {
        char full[PATH_MAX];
        if (Count("open", BelowRoot((int)a[0], (const char*)a[1], full), 0) == FAIL) FAIL_AS(-1);
    }
#endif
    return REAL(syscall)(number, a[0], a[1], a[2], a[3], a[4], a[5]);
}
