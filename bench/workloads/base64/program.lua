-- Lua has no base64 of its own: a plain table-driven coder, as a Lua programmer writes it. The
-- encoder looks up two characters for each 12 bits; the decoder gathers the bytes in a table and
-- turns them into a string in slices.
local alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"
local byte, char, concat, unpack = string.byte, string.char, table.concat, table.unpack
local single, pair, decodeTable = {}, {}, {}
for i = 0, 63 do
    single[i] = alphabet:sub(i + 1, i + 1)
    decodeTable[byte(alphabet, i + 1)] = i
end
for i = 0, 4095 do
    pair[i] = single[i >> 6] .. single[i & 63]
end

local function encode(s)
    local out = {}
    local n = #s
    for i = 1, n - 2, 3 do
        local a, b, c = byte(s, i, i + 2)
        local v = (a << 16) | (b << 8) | c
        out[#out + 1] = pair[v >> 12] .. pair[v & 4095]
    end
    local rest = n % 3
    if rest == 1 then
        out[#out + 1] = pair[byte(s, n) << 4] .. "=="
    elseif rest == 2 then
        local v = (byte(s, n - 1) << 10) | (byte(s, n) << 2)
        out[#out + 1] = pair[v >> 6] .. single[v & 63] .. "="
    end
    return concat(out)
end

local function decode(s)
    local bytes = {}
    local count = 0
    local n = #s
    for i = 1, n, 4 do
        local a, b, c, d = byte(s, i, i + 3)
        local v = (decodeTable[a] << 18) | (decodeTable[b] << 12)
            | ((decodeTable[c] or 0) << 6) | (decodeTable[d] or 0)
        bytes[count + 1] = v >> 16
        bytes[count + 2] = (v >> 8) & 255
        bytes[count + 3] = v & 255
        count = count + 3
    end
    if byte(s, n) == 61 then count = count - 1 end
    if byte(s, n - 1) == 61 then count = count - 1 end
    local pieces = {}
    for i = 1, count, 4096 do
        pieces[#pieces + 1] = char(unpack(bytes, i, math.min(i + 4095, count)))
    end
    return concat(pieces)
end

local function main(n)
    local codes = {}
    for i = 0, 255 do
        codes[#codes + 1] = string.char((i * 7 + 3) & 255)
    end
    local block = table.concat(codes)
    local data = block:rep(64)
    local total = 0
    local r = 0
    while r < n do
        local encoded = encode(data)
        local decoded = decode(encoded)
        if decoded == data then
            total = total + #encoded
        end
        r = r + 1
    end
    local check = 0
    local encodedBlock = encode(block)
    for position = 1, #encodedBlock do
        check = check + encodedBlock:byte(position) * position
    end
    print(total .. " " .. check)
end

main(tonumber(arg[1]))
