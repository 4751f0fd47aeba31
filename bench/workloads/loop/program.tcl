proc main {n} {
    set total 0
    set i 0
    while {$i < $n} {
        incr total $i
        incr i
    }
    puts $total
}

main [lindex $argv 0]
