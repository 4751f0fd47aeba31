proc main {n} {
    set codes {}
    for {set i 0} {$i < 256} {incr i} {
        lappend codes [expr {($i * 7 + 3) & 255}]
    }
    set block [binary format c* $codes]
    set data [string repeat $block 64]
    set total 0
    set r 0
    while {$r < $n} {
        set encoded [binary encode base64 $data]
        set decoded [binary decode base64 $encoded]
        if {$decoded eq $data} {
            incr total [string length $encoded]
        }
        incr r
    }
    set check 0
    set position 1
    binary scan [binary encode base64 $block] cu* values
    foreach value $values {
        incr check [expr {$value * $position}]
        incr position
    }
    puts "$total $check"
}

main [lindex $argv 0]
