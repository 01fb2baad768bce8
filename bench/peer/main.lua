-- The drawing workload of display_bench for a peer 2D engine: frames of 1,000, 5,000 and 10,000
-- images of 64 pixels from a 256 x 64 atlas of four soft discs, alpha-blended, half of them
-- turned, linear filtering, at 960 x 640, each frame drawn into an RGBA target and read back
-- whole. Prints one JSON line per image count: the median frame, its share of the 16.7 ms of a
-- frame at 60 fps and the CPU of the whole process per frame.
--
--     <engine> bench/peer [seconds per count]

local counts = {1000, 5000, 10000}
local frameMs = 1000 / 60

local function makeAtlas()
    local data = love.image.newImageData(256, 64)
    data:mapPixel(function(x, y)
        local frame = math.floor(x / 64)
        local dx, dy = x % 64 - 31.5, y - 31.5
        local inside = dx * dx + dy * dy < 30 * 30
        return frame == 0 and 1 or 60 / 255, frame == 1 and 1 or 60 / 255,
            frame >= 2 and 1 or 60 / 255, inside and 1 or 0
    end)
    local image = love.graphics.newImage(data)
    image:setFilter("linear", "linear")
    local quads = {}
    for f = 0, 3 do quads[f + 1] = love.graphics.newQuad(f * 64, 0, 64, 64, 256, 64) end
    return image, quads
end

local function median(values)
    table.sort(values)
    local n = #values
    if n % 2 == 1 then return values[(n + 1) / 2] end
    return (values[n / 2] + values[n / 2 + 1]) / 2
end

local function drawImages(image, quads, count)
    love.graphics.clear(0, 0, 0, 1)
    for i = 0, count - 1 do
        love.graphics.setColor(1, 1, 1, 0.5 + (i % 5) / 10)
        local rotation = (i % 2 == 1) and math.rad(i % 360) or 0
        love.graphics.draw(image, quads[i % 4 + 1], 2 * ((i * 37) % 480), 2 * ((i * 53) % 320),
                           rotation, 1, 1, 32, 32)
    end
    love.graphics.setColor(1, 1, 1, 1)
end

local function measure(image, quads, target, count, seconds)
    local frames = {}
    local cpu = 0
    local started = love.timer.getTime()
    local warmUp = 10
    while #frames < 20 or love.timer.getTime() - started < seconds do
        love.event.pump()
        local wall0, cpu0 = love.timer.getTime(), os.clock()
        love.graphics.setCanvas(target)
        drawImages(image, quads, count)
        love.graphics.setCanvas()
        local frame = target:newImageData()
        love.graphics.present()
        local wall1, cpu1 = love.timer.getTime(), os.clock()
        frame:release()
        if warmUp > 0 then
            warmUp = warmUp - 1
        else
            frames[#frames + 1] = (wall1 - wall0) * 1000
            cpu = cpu + (cpu1 - cpu0) * 1000
        end
    end
    local m = median(frames)
    print(string.format(
        '{"name": "DrawSheetImagesAt960x640/%d", "frames": %d, "medianMs": %.4f, ' ..
        '"frameShare": %.3f, "cpuMs": %.4f}', count, #frames, m, 100 * m / frameMs,
        cpu / #frames))
    io.stdout:flush()
end

function love.run()
    local seconds = tonumber(arg[2]) or 2
    local image, quads = makeAtlas()
    local target = love.graphics.newCanvas(960, 640, {format = "rgba8"})
    target:setFilter("linear", "linear")
    return function()
        for _, count in ipairs(counts) do measure(image, quads, target, count, seconds) end
        return 0
    end
end
