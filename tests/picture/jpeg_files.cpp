/*
 * Builds JPEG streams by piping Python, ImageMagick, netpbm and libjpeg tools together and keeping
 * their output as a string. The large pictures are made on first use and held in function statics,
 * so later calls return the same string; the other functions build a new one each time.
 */
#include "picture/jpeg_files.h"

#include "support/files.h"
#include "support/tools.h"

std::string OneBitProgressive(int side, const std::string& scans)
{
    // `scans` is pasted in as a Python expression that must give bytes. A run can't be shorter
    // than 16384 blocks, so `side` must be at least 1017 (128 x 128 blocks), and 40000 blocks are
    // split into 23616 and 16384, not 32767 and 7233.
    return RunPython("side = " + std::to_string(side) + R"(
import struct, sys
blocks = ((side + 7) // 8) ** 2
def segment(marker, payload):
    return b'\xff' + bytes([marker]) + struct.pack('>H', len(payload) + 2) + payload
def entropy(bits):
    bits += '1' * (-len(bits) % 8)
    return bytes(int(bits[i:i + 8], 2) for i in range(0, len(bits), 8)).replace(b'\xff', b'\xff\x00')
# One code of one bit in each table: a DC difference of 0, and an end-of-band run of 16384 blocks and 14 more bits,
# so that each run covers 16384 to 32767 blocks.
def run_lengths(left):
    while left > 0:
        length = 32767 if left <= 32767 or left - 32767 >= 16384 else left - 16384
        yield length
        left -= length
runs = entropy(''.join('0' + format(length - 16384, '014b') for length in run_lengths(blocks)))
def ac_scan(first, last):
    return segment(0xDA, bytes([1, 1, 0, first, last, 0])) + runs
sys.stdout.buffer.write(b'\xff\xd8' + segment(0xDB, bytes(1) + bytes([1] * 64)) +
    segment(0xC2, struct.pack('>BHHB', 8, side, side, 1) + bytes([1, 0x11, 0])) +
    segment(0xC4, bytes([0x00, 1] + [0] * 15 + [0])) + segment(0xC4, bytes([0x10, 1] + [0] * 15 + [0xE0])) +
    segment(0xDA, bytes([1, 1, 0, 0, 0, 0])) + bytes((blocks + 7) // 8) + )" +
                     scans + " + b'\\xff\\xd9')");
}

std::string PaddedWithComments(const std::string& file, size_t size)
{
    // The length field counts its own two bytes, so 0xFFFF leaves 65533 for the zeros.
    constexpr size_t kStartMarkerSize = 2;
    // The longest that a segment's length can give.
    const std::string comment = "\xFF\xFE\xFF\xFF" + std::string(65533, '\0');
    std::string comments;
    // Only whole segments are added: the result may pass `size` by up to 65536 bytes, and a file
    // already that long stays as it is.
    while (file.size() + comments.size() < size)
        comments += comment;
    return std::string(file).insert(kStartMarkerSize, comments);
}

const std::string& LargeProgressivePhoto()
{
    // 1025 x 8 is 8200, so each plasma pixel fills one block; the seed keeps the picture
    // repeatable.
    static const std::string file =
        RunTool("convert -seed 1 -size 1025x1025 plasma: -depth 8 ppm:- | pamscale -xsize 8200 -ysize 8200 -filter box"
                " | cjpeg -progressive -sample 1x1 -quality 95");
    return file;
}

const std::string& LargeSmoothPicture()
{
    // Halves of horizontal gradients above, a flat half and a vertical gradient below.
    static const std::string file = RunTool("cjpeg -quality 75", RunPython(R"(
import sys
side = 8200
half = side // 2
out = sys.stdout.buffer
out.write(b'P6 %d %d 255\n' % (side, side))
across = bytes(v for x in range(half) for v in (x * 255 // half, 96, 255 - x * 255 // half))
flat = bytes([51, 102, 153]) * half
for y in range(side):
    down = bytes([y * 255 // side, 200 - y * 150 // side, 40]) * half
    out.write(across + flat if y < half else down + across)
)"));
    return file;
}

const std::string& LargeHalvedChromaPhoto()
{
    // Here a plasma pixel covers 4 x 4 samples, which leaves detail inside each luma block.
    static const std::string file =
        RunTool("convert -seed 1 -size 2050x2050 plasma: -depth 8 ppm:- | pamscale -xsize 8200 -ysize 8200 -filter box"
                " | cjpeg -sample 2x2 -quality 85");
    return file;
}

std::string WithScans(const std::string& file, const std::string& script)
{
    const cTempFolder folder;
    // The -scans option takes a file name, while the picture itself is piped in.
    WriteWholeFile(folder / "scans", script);
    return RunTool("jpegtran -scans " + folder / "scans", file);
}

std::string ScanForEachLumaCoefficient()
{
    std::string script = "0,1,2: 0-0, 0, 0;\n";
    // Coefficient 5 gives "0: 5-5, 0, 0;", sent at full precision without refinement.
    for (int coefficient = 1; coefficient < 64; ++coefficient)
        script += "0: " + std::to_string(coefficient) + "-" + std::to_string(coefficient) + ", 0, 0;\n";
    // A progressive AC scan may hold only one component, so each chroma has its own: 66 scans in
    // all.
    return script + "1: 1-63, 0, 0;\n2: 1-63, 0, 0;\n";
}
