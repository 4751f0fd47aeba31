oo::class create Tally {
    variable count
    constructor {start} {
        set count $start
    }
    method bump {step} {
        incr count $step
        return $count
    }
}

proc main {n} {
    set total 0
    set i 0
    while {$i < $n} {
        set t [Tally new $i]
        incr total [$t bump 3]
        $t destroy
        incr i
    }
    puts $total
}

main [lindex $argv 0]
