// The sanitizers' options for every test program, built into it: ctest
// can give a test only one environment variable of its own reliably (the
// test discovery flattens a list of them), and a program run by hand gets
// the same checks.

// The names are the sanitizer runtimes' own hooks, reserved or not.
// NOLINTBEGIN(bugprone-reserved-identifier)

// An undefined behaviour fails the test, with where it happened.
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }

#if defined(__SANITIZE_THREAD__)
// Qt is not built with ThreadSanitizer: its own locks are unseen, so its
// allocations and copies look unguarded. Only what instrumented code (this
// program's) does is checked.
extern "C" const char* __tsan_default_options() { return "ignore_noninstrumented_modules=1"; }
#endif

// NOLINTEND(bugprone-reserved-identifier)
