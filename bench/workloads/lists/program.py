import sys


def main(n):
    numbers = []
    i = 0
    while i < n:
        numbers.append(i)
        i += 1
    total = 0
    for element in numbers:
        total += element
    print(total)


main(int(sys.argv[1]))
