#ifndef ZUGWERK_ZWASSERT_H
#define ZUGWERK_ZWASSERT_H

// The project's one assertion. It stays on in every build type: a broken
// invariant prints the condition text, the source file and the line to
// standard error and aborts the process.

[[noreturn]] void zwAssertFailed(const char* condition, const char* file, int line);

#define ZW_ASSERT(condition)                                                   \
    (__builtin_expect(static_cast<bool>(condition), 1)                         \
         ? static_cast<void>(0)                                                \
         : zwAssertFailed(#condition, __FILE__, __LINE__))

#endif
