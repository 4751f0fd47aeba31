proc main {n} {
    set total 0
    set r 0
    while {$r < $n} {
        set s ""
        set j 0
        while {$j < 100} {
            append s [expr {$r + $j}]
            incr j
        }
        incr total [string length $s]
        incr r
    }
    puts $total
}

main [lindex $argv 0]
