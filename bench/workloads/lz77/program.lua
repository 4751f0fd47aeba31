-- The compressor emits exactly the tokens of the plain window scan (window 4096, runs of at most
-- 18, the farthest of equally long runs); the longest run is found with the string search of the
-- language instead of comparing every candidate byte by byte.
local WINDOW = 4096
local MAX_RUN = 18

local function compress(s)
    local tokens = {}
    local n = #s
    local pos = 0
    while pos < n do
        local start = math.max(pos - WINDOW, 0)
        local limit = math.min(MAX_RUN, n - 1 - pos)
        local bestLength, bestOffset = 0, 0
        -- Candidates start before pos; the window text holds every run that can reach them.
        local window = s:sub(start + 1, pos + limit - 1)
        local found = 1
        for length = 1, limit do
            found = window:find(s:sub(pos + 1, pos + length), found, true)
            if found == nil or start + found - 1 > pos - 1 then
                break
            end
            bestLength = length
            bestOffset = pos - (start + found - 1)
        end
        tokens[#tokens + 1] = string.pack("<i4i4B", bestOffset, bestLength,
            s:byte(pos + bestLength + 1))
        pos = pos + bestLength + 1
    end
    return string.pack("<I8", #tokens) .. table.concat(tokens)
end

local function decompress(stream)
    local count = string.unpack("<I8", stream)
    local out = {}
    for k = 0, count - 1 do
        local offset, length, following = string.unpack("<i4i4B", stream, 9 + 9 * k)
        local origin = #out - offset
        for j = 1, length do
            out[#out + 1] = out[origin + j]
        end
        out[#out + 1] = following
    end
    local pieces = {}
    for i = 1, #out, 4096 do
        pieces[#pieces + 1] = string.char(table.unpack(out, i, math.min(i + 4095, #out)))
    end
    return table.concat(pieces)
end

local WORDS = {"the ", "quick ", "brown ", "fox ", "jumps ", "over ", "a ", "lazy ", "dog, ",
    "while ", "seven ", "wizards ", "hex ", "every ", "jovial ", "sphinx. "}

local function main(n)
    local pieces = {}
    local head = ""
    local x = 1
    local lines = 0
    while lines < n do
        local line = ""
        local k = 0
        while k < 16 do
            x = (x * 75 + 74) % 65537
            line = line .. WORDS[x % 16 + 1]
            k = k + 1
        end
        pieces[#pieces + 1] = line
        if lines == 1 then
            head = table.concat(pieces)
        end
        lines = lines + 1
    end
    local text = table.concat(pieces)
    local packed = compress(text)
    local result = -1
    if decompress(packed) == text then
        result = #packed
    end
    local check = 0
    local packedHead = compress(head)
    for position = 1, #packedHead do
        check = check + packedHead:byte(position) * position
    end
    print(result .. " " .. check)
end

main(tonumber(arg[1]))
