-- The scene bench/window_frame.cpp wrote (FINDSCAPE_PEER_DIR), drawn by LOVE 11 in a 540 x 960 window with
-- vsync off: the same textures and the same triangles at the same device pixels, one mesh per batch.
-- Prints the mean frame time over the frames after a warm-up, and the resident memory.
--   love scripts/peer-love SCENE_DIR [FRAMES]
local folder, frames
local meshes = {}

local function readScene(path)
    local textures = {}
    local lines = {}
    for line in io.lines(path .. "/scene.txt") do lines[#lines + 1] = line end
    local i = 1
    while i <= #lines do
        local words = {}
        for w in lines[i]:gmatch("%S+") do words[#words + 1] = w end
        if words[1] == "texture" then
            local file = io.open(path .. "/" .. words[3], "rb")
            local data = love.filesystem.newFileData(file:read("*a"), words[3])
            file:close()
            textures[tonumber(words[2])] = love.graphics.newImage(data)
            i = i + 1
        elseif words[1] == "batch" then
            local texture, count, indexCount = textures[tonumber(words[2])], tonumber(words[3]), tonumber(words[4])
            local vertices = {}
            for k = 1, count do
                local v = {}
                for w in lines[i + k]:gmatch("%S+") do v[#v + 1] = tonumber(w) end
                vertices[k] = {v[1], v[2], v[3], v[4], v[5] / 255, v[6] / 255, v[7] / 255, v[8] / 255}
            end
            local map = {}
            for w in lines[i + count + 1]:gmatch("%S+") do map[#map + 1] = tonumber(w) + 1 end
            local mesh = love.graphics.newMesh(vertices, "triangles", "static")
            mesh:setVertexMap(map)
            mesh:setTexture(texture)
            meshes[#meshes + 1] = mesh
            i = i + count + 2
        else
            i = i + 1
        end
    end
end

local function residentMiB()
    local statm = io.open("/proc/self/statm")
    local _, resident = statm:read("*n", "*n")
    statm:close()
    return resident * 4096 / 1048576
end

function love.run()
    folder = arg[2]
    frames = tonumber(arg[3] or "600")
    love.window.setMode(540, 960, {vsync = 0})
    readScene(folder)
    local function frame()
        love.event.pump()
        for _ in love.event.poll() do end
        love.graphics.clear(0, 0, 0, 1)
        for _, mesh in ipairs(meshes) do love.graphics.draw(mesh) end
        love.graphics.present()
    end
    for _ = 1, 60 do frame() end
    local started = love.timer.getTime()
    for _ = 1, frames do frame() end
    local elapsed = love.timer.getTime() - started
    print(string.format("love scene frame: %.3f ms over %d frames (%d meshes), resident %.1f MiB",
                        elapsed * 1000 / frames, frames, #meshes, residentMiB()))
    return function() return 0 end
end
