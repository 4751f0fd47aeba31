# The compressor emits exactly the tokens of the plain window scan (window 4096, runs of at most
# 18, the farthest of equally long runs); the longest run is found with the string search of the
# language instead of comparing every candidate byte by byte.
import struct
import sys

WINDOW = 4096
MAX_RUN = 18


def compress(s):
    tokens = []
    n = len(s)
    pos = 0
    while pos < n:
        start = max(pos - WINDOW, 0)
        limit = min(MAX_RUN, n - 1 - pos)
        best_length = 0
        best_offset = 0
        found = start
        length = 1
        while length <= limit:
            found = s.find(s[pos:pos + length], found, pos - 1 + length)
            if found < 0:
                break
            best_length = length
            best_offset = pos - found
            length += 1
        tokens.append(struct.pack("<iiB", best_offset, best_length, s[pos + best_length]))
        pos += best_length + 1
    return struct.pack("<Q", len(tokens)) + b"".join(tokens)


def decompress(stream):
    (count,) = struct.unpack_from("<Q", stream, 0)
    out = bytearray()
    for k in range(count):
        offset, length, following = struct.unpack_from("<iiB", stream, 8 + 9 * k)
        origin = len(out) - offset
        for j in range(length):
            out.append(out[origin + j])
        out.append(following)
    return bytes(out)


WORDS = [b"the ", b"quick ", b"brown ", b"fox ", b"jumps ", b"over ", b"a ", b"lazy ", b"dog, ",
         b"while ", b"seven ", b"wizards ", b"hex ", b"every ", b"jovial ", b"sphinx. "]


def main(n):
    pieces = []
    head = b""
    x = 1
    lines = 0
    while lines < n:
        line = b""
        k = 0
        while k < 16:
            x = (x * 75 + 74) % 65537
            line += WORDS[x % 16]
            k += 1
        pieces.append(line)
        if lines == 1:
            head = b"".join(pieces)
        lines += 1
    text = b"".join(pieces)
    packed = compress(text)
    result = -1
    if decompress(packed) == text:
        result = len(packed)
    check = 0
    for position, value in enumerate(compress(head), 1):
        check += value * position
    print(result, check)


main(int(sys.argv[1]))
