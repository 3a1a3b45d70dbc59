// SHA-256 against `openssl speed`, over the same 16 KiB messages.

#include "net/crypto/sha256.h"
#include "bench.h"

#include <vector>

namespace {

// 16,384 messages of 16,384 bytes make the 256 MiB named in the report.
constexpr uint32_t kMessageSize = 16384, kMessages = 16384;

// sed keeps what follows the last colon of the line that starts with +F. A figure that cannot be
// read gives 0.
double OpenSslBytesPerSecond()
{
    FILE* speed =
        popen("openssl speed -mr -elapsed -seconds 1 -bytes 16384 -evp sha256 2>&1 | sed -n 's/^+F:.*://p'", "r");
    double rate = 0;
    const bool measured = speed && std::fscanf(speed, "%lf", &rate) == 1;
    if (speed)
        pclose(speed);
    return measured ? rate : 0;
}

} // namespace

int main()
{
    const std::vector<unsigned char> message(kMessageSize, 'x');
    const double ours = BestSeconds([&] {
        unsigned char digest[kSha256Size];
        for (uint32_t i = 0; i < kMessages; ++i)
            Sha256(message.data(), digest, kMessageSize);
        KeepResult(digest);
    });
    // The highest of three rates matches the shortest time that BestSeconds takes on our side.
    const double peerRate = std::max({OpenSslBytesPerSecond(), OpenSslBytesPerSecond(), OpenSslBytesPerSecond()});
    if (peerRate == 0) {
        std::fputs("openssl speed gave no figure\n", stderr);
        return 1;
    }
    // Bytes divided by the rate give the peer's seconds. The goal of 1 / 0.8 = 1.25 means at least
    // 80% of its speed.
    ReportRatio("SHA-256 of 256 MiB / openssl", ours, double{kMessageSize} * kMessages / peerRate, 1 / 0.8);
}
