local function main(n)
    local numbers = {}
    local i = 0
    while i < n do
        numbers[#numbers + 1] = i
        i = i + 1
    end
    local total = 0
    for _, element in ipairs(numbers) do
        total = total + element
    end
    print(total)
end

main(tonumber(arg[1]))
