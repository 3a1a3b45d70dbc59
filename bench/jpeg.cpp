// Decoding a large photograph, against djpeg's plain C code with the same arithmetic.
#include "picture/formats/jpeg/jpeg.h"
#include "bench.h"
#include "system/io/file_io.h"

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// Times both decoders on the same generated picture. Any failed step clears `decoded`, and a later
// success cannot set it again.
bool Compare(const std::string& kind, const std::string& path)
{
    const std::string make = "convert -seed 1 -size 3000x2000 plasma: -depth 8 ppm:- | cjpeg -quality 90 -" + kind;
    bool decoded = std::system((make + " >" + path).c_str()) == 0;
    const double ours = BestSeconds([&] {
        cFileIO file;
        decoded &= file.Open(path.c_str(), kFileRead) && cPictJPEG().Load(&file);
    });
    // The environment variable switches off libjpeg-turbo's SIMD code. The peer's time includes
    // starting the process.
    const std::string djpeg = "JSIMD_FORCENONE=1 exec djpeg -dct int -nosmooth -outfile /dev/null " + path;
    const double peer = BestSeconds([&] { decoded &= std::system(djpeg.c_str()) == 0; });
    ReportRatio(("3000 x 2000 " + kind + " JPEG / djpeg without SIMD").c_str(), ours, peer, 1.3);
    return decoded;
}

} // namespace

int main()
{
    char path[] = "/tmp/pkgdeck-bench-XXXXXX";
    // mkstemp creates the file to reserve its name; the descriptor is closed because the shell
    // writes by path.
    close(mkstemp(path));
    // A failed baseline run skips the progressive one, but the file is removed either way.
    const bool decoded = Compare("baseline", path) && Compare("progressive", path);
    unlink(path);
    return decoded ? EXIT_SUCCESS : EXIT_FAILURE;
}
