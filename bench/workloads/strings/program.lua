local function main(n)
    local total = 0
    local r = 0
    while r < n do
        local s = ""
        local j = 0
        while j < 100 do
            s = s .. tostring(r + j)
            j = j + 1
        end
        total = total + #s
        r = r + 1
    end
    print(total)
end

main(tonumber(arg[1]))
