local Tally = {}
Tally.__index = Tally

function Tally.new(count)
    return setmetatable({count = count}, Tally)
end

function Tally:bump(step)
    self.count = self.count + step
    return self.count
end

local function main(n)
    local total = 0
    local i = 0
    while i < n do
        local t = Tally.new(i)
        total = total + t:bump(3)
        i = i + 1
    end
    print(total)
end

main(tonumber(arg[1]))
