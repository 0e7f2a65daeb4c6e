// Start-up cost: libgit2 built with mbedtls parses the whole system CA
// bundle inside git_libgit2_init(), about 8 ms per run here, for TLS that
// ticklet never asks libgit2 for (it only reads the local repository; all
// network traffic goes through its own HTTP client). Defining the one
// function that does that parse in the executable makes the dynamic linker
// bind libgit2's call to this no-op instead. If libgit2 ever did open a TLS
// connection it would trust no certificate and fail: closed, not open.
// Linked only into the ticklet executable, only where libgit2 uses mbedtls.

extern "C" int mbedtls_x509_crt_parse_file(void* /*chain*/, const char* /*path*/) { return 0; }
