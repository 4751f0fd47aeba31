import base64
import sys


def main(n):
    block = bytes((i * 7 + 3) & 255 for i in range(256))
    data = block * 64
    total = 0
    r = 0
    while r < n:
        encoded = base64.b64encode(data)
        decoded = base64.b64decode(encoded)
        if decoded == data:
            total += len(encoded)
        r += 1
    check = 0
    for position, value in enumerate(base64.b64encode(block), 1):
        check += value * position
    print(total, check)


main(int(sys.argv[1]))
