// The Shift-JIS codec and the choice between Shift-JIS and UTF-8 for memo text.

#include "base/sjiscodec.h"
#include "fuzzsupport.h"
#include "tree/guardedtext.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = Fuzz::bytes(data, size);
    bool clean = false;
    const QString text = Sjis::decode(input, &clean);
    // Only for bytes the codec says round-trip: decoding and then encoding must give exactly those
    // bytes.
    if (Sjis::roundTrips(input)) {
        const Sjis::Encoded back = Sjis::encode(text);
        FUZZ_CHECK(back.ok && back.bytes == input, "bytes that round-trip come back the same");
    }
    const Sjis::Encoded encoded = Sjis::encode(text);
    // byteLength is checked only when encoding succeeds, against the size of the bytes it
    // produced.
    if (encoded.ok)
        FUZZ_CHECK(Sjis::byteLength(text) == encoded.bytes.size(), "byte length counts the encoded bytes");
    (void)Sjis::splitLines(text);
    (void)Sjis::decodeLines(input);
    (void)Sjis::normalizeCrLf(text);
    (void)Sjis::beforeNul(input);
    if (Sjis::readsAsUtf8(input))
        (void)Sjis::decodeUtf8(input);
    // Three starting places: 0, a third of the way in, and the end, where the scan stops at once
    // and the break is expected at the size. For 10 bytes these are 0, 3 and 10.
    for (qsizetype from : {qsizetype(0), input.size() / 3, input.size()}) {
        qsizetype first = from;
        while (first < input.size() && input.at(first) != '\r' && input.at(first) != '\n')
            ++first;
        FUZZ_CHECK(Sjis::lineBreakAt(input.constData(), from, input.size()) == first,
                   "a line ends at the first CR or LF after its place");
    }

    GuardedText::Form form;
    (void)GuardedText::textOf(input, &form);
    return 0;
}
