import sys


def main(n):
    total = 0
    i = 0
    while i < n:
        total += i
        i += 1
    print(total)


main(int(sys.argv[1]))
