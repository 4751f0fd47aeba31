# The compressor emits exactly the tokens of the plain window scan (window 4096, runs of at most
# 18, the farthest of equally long runs); the longest run is found with the string search of the
# language instead of comparing every candidate byte by byte.
set WINDOW 4096
set MAX_RUN 18

proc compress {s} {
    global WINDOW MAX_RUN
    set tokens {}
    set count 0
    set n [string length $s]
    set pos 0
    while {$pos < $n} {
        set start [expr {max($pos - $WINDOW, 0)}]
        set limit [expr {min($MAX_RUN, $n - 1 - $pos)}]
        set bestLength 0
        set bestOffset 0
        # Candidates start before pos; the window text holds every run that can reach them.
        set window [string range $s $start [expr {$pos + $limit - 2}]]
        set found 0
        for {set length 1} {$length <= $limit} {incr length} {
            set found [string first [string range $s $pos [expr {$pos + $length - 1}]] \
                $window $found]
            if {$found < 0 || $start + $found > $pos - 1} {
                break
            }
            set bestLength $length
            set bestOffset [expr {$pos - $start - $found}]
        }
        append tokens [binary format iic $bestOffset $bestLength \
            [scan [string index $s [expr {$pos + $bestLength}]] %c]]
        incr count
        set pos [expr {$pos + $bestLength + 1}]
    }
    return [binary format w $count]$tokens
}

proc decompress {stream} {
    binary scan $stream w count
    set out {}
    set at 8
    for {set k 0} {$k < $count} {incr k} {
        binary scan $stream @${at}iicu offset length following
        set origin [expr {[llength $out] - $offset}]
        for {set j 0} {$j < $length} {incr j} {
            lappend out [lindex $out [expr {$origin + $j}]]
        }
        lappend out $following
        incr at 9
    }
    return [binary format c* $out]
}

set WORDS {"the " "quick " "brown " "fox " "jumps " "over " "a " "lazy " "dog, " "while "
    "seven " "wizards " "hex " "every " "jovial " "sphinx. "}

proc main {n} {
    global WORDS
    set text ""
    set head ""
    set x 1
    for {set lines 0} {$lines < $n} {incr lines} {
        set line ""
        for {set k 0} {$k < 16} {incr k} {
            set x [expr {($x * 75 + 74) % 65537}]
            append line [lindex $WORDS [expr {$x % 16}]]
        }
        append text $line
        if {$lines == 1} {
            set head $text
        }
    }
    set text [encoding convertto iso8859-1 $text]
    set packed [compress $text]
    set result -1
    if {[decompress $packed] eq $text} {
        set result [string length $packed]
    }
    set check 0
    set position 1
    binary scan [compress [encoding convertto iso8859-1 $head]] cu* values
    foreach value $values {
        incr check [expr {$value * $position}]
        incr position
    }
    puts "$result $check"
}

main [lindex $argv 0]
