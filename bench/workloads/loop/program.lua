local function main(n)
    local total = 0
    local i = 0
    while i < n do
        total = total + i
        i = i + 1
    end
    print(total)
end

main(tonumber(arg[1]))
