proc main {n} {
    set numbers {}
    set i 0
    while {$i < $n} {
        lappend numbers $i
        incr i
    }
    set total 0
    foreach element $numbers {
        incr total $element
    }
    puts $total
}

main [lindex $argv 0]
