import sys


def main(n):
    total = 0
    r = 0
    while r < n:
        s = ""
        j = 0
        while j < 100:
            s += str(r + j)
            j += 1
        total += len(s)
        r += 1
    print(total)


main(int(sys.argv[1]))
