// Built into every program. In a build under AddressSanitizer it sets the runtime's defaults before
// main; ASAN_OPTIONS from outside still overrides each of them. Elsewhere it is empty.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CHIMERA_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define CHIMERA_ADDRESS_SANITIZER 1
#endif

#ifdef CHIMERA_ADDRESS_SANITIZER
// The runtime of GCC 12 (and of clang before 17) takes a dynamic TLS block that happens to begin 16
// bytes into a page for one with glibc 2.19's header, and reads a bogus range from before it. When a
// block lands there, which depends only on the allocations before it, LeakSanitizer's pass at exit
// scans that range and dies ("Tracer caught signal 11") with no leak found, and the program fails.
// Without the interceptor the blocks are plain heap blocks reached from the thread, and still scanned.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
#endif
