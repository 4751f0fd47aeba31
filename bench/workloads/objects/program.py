import sys


class Tally:
    def __init__(self, count):
        self.count = count

    def bump(self, step):
        self.count += step
        return self.count


def main(n):
    total = 0
    i = 0
    while i < n:
        t = Tally(i)
        total += t.bump(3)
        i += 1
    print(total)


main(int(sys.argv[1]))
