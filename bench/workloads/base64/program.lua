-- Lua has no base64 of its own: a plain table-driven coder, as a Lua programmer writes it.
local alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"
local encodeTable, decodeTable = {}, {}
for i = 1, 64 do
    local c = alphabet:sub(i, i)
    encodeTable[i - 1] = c
    decodeTable[c:byte()] = i - 1
end

local function encode(s)
    local out = {}
    local n = #s
    for i = 1, n - 2, 3 do
        local a, b, c = s:byte(i, i + 2)
        local v = (a << 16) | (b << 8) | c
        out[#out + 1] = encodeTable[v >> 18] .. encodeTable[(v >> 12) & 63]
            .. encodeTable[(v >> 6) & 63] .. encodeTable[v & 63]
    end
    local rest = n % 3
    if rest == 1 then
        local a = s:byte(n)
        out[#out + 1] = encodeTable[a >> 2] .. encodeTable[(a & 3) << 4] .. "=="
    elseif rest == 2 then
        local a, b = s:byte(n - 1, n)
        out[#out + 1] = encodeTable[a >> 2] .. encodeTable[((a & 3) << 4) | (b >> 4)]
            .. encodeTable[(b & 15) << 2] .. "="
    end
    return table.concat(out)
end

local function decode(s)
    local out = {}
    local n = #s
    local padding = 0
    if s:sub(n, n) == "=" then padding = padding + 1 end
    if s:sub(n - 1, n - 1) == "=" then padding = padding + 1 end
    for i = 1, n, 4 do
        local a, b, c, d = s:byte(i, i + 3)
        local v = (decodeTable[a] << 18) | (decodeTable[b] << 12)
            | ((decodeTable[c] or 0) << 6) | (decodeTable[d] or 0)
        out[#out + 1] = string.char(v >> 16, (v >> 8) & 255, v & 255)
    end
    local result = table.concat(out)
    return result:sub(1, #result - padding)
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
