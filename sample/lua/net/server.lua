-- The connection to the game server. Bodies are JSON; what the client sends is enciphered.
local cjson = require "cjson"

-- The messages by name. tools/servers/game_server.py numbers them alike.
local MESSAGES = {CryptInfo = 1, Login = 2, Welcome = 3, Move = 4, Actors = 5, Chat = 6, Buy = 7, Bought = 8}

local Server = {online = false}
local names = {} -- By number.
for name, number in pairs(MESSAGES) do
    Server[name], names[number] = number, name
end

-- A misspelt message, such as Server.Welcom, is named in an error line, and the call that it was for is left out.
setmetatable(Server, {__index = function(_, key)
    Util.LogError(debug.traceback(string.format("The game server has no message Server.%s", tostring(key)), 2))
end})

local handlers = {}
local playerName

--- Calls handler(body) for every message of a kind. A message that does not exist is logged and passed over.
function Server.On(message, handler)
    if message == nil then return end -- Named already.
    if not names[message] then
        return Util.LogError(debug.traceback(string.format("The game server has no message %s", tostring(message)), 2))
    end
    handlers[message] = handler
end

--- Sends body as JSON. A message that does not exist, or a body that cannot be written, is logged and nothing is sent.
function Server.Send(message, body)
    if not Server.online or message == nil then return end
    local buffer = NetworkManager.AllocSendByteBuffer()
    local ok, problem = pcall(function()
        if not names[message] then error(string.format("The game server has no message %s", tostring(message))) end
        local text = cjson.encode(body)
        buffer:WriteIntToNetwork(0) -- Enciphering fills the length in.
        buffer:WriteIntToNetwork(message)
        buffer:WriteIntToNetwork(0)
        buffer:WriteRawBuffer(text)
        NetworkManager.Instance:SendMessage(buffer, true)
    end)
    if not ok then
        -- The buffer was not handed over, so it is still this script's to give back.
        NetworkManager.FreeSendByteBuffer(buffer)
        Util.LogError(debug.traceback(string.format("Sending %s: %s", names[message] or tostring(message), problem), 2))
    end
end

--- Connects, and logs in as soon as the server has sent the key.
function Server.Connect(address, port, name)
    playerName = name
    AppConst.SocketAddress, AppConst.SocketPort = address, port
    NetworkManager.Instance:OnInit()
end

--- Closes the connection; what is still on its way is dropped, and the handlers are forgotten.
function Server.Disconnect()
    Server.online = false
    handlers = {}
    NetworkManager.Close()
end

Network = {}

function Network.Start()
    NetworkManager.Instance:SendConnect()
end

function Network.Unload()
    NetworkManager.Close()
end

function Network.SetKeyInfo(buffer, length)
    NetworkManager.SetXXTEAKey(buffer:ReadRawBuffer(length))
    Server.online = true
    Server.Send(MESSAGES.Login, {name = playerName})
end

function Network.OnNetMessage(buffer)
    local length = buffer:ReadIntFromNetwork()
    local message = buffer:ReadIntFromNetwork()
    buffer:SeekFromBegin(NetworkManager.TCPHeaderLen)
    local body = buffer:ReadRawBuffer(length - NetworkManager.TCPHeaderLen)
    if message == MESSAGES.CryptInfo then
        NetworkManager.OnGetCryptInfo(body)
    elseif handlers[message] then
        handlers[message](cjson.decode(body))
    elseif not names[message] then
        Util.LogWarning(string.format("The game server sent the unknown message %d; it is passed over", message))
    end
end

function Network.OnSocket(event)
    if event == Protocal.ConnectFailed or event == Protocal.LostConnect then
        Server.online = false
        print("The game server cannot be reached; playing alone.")
    end
end

return Server
