-- The connection to the game server. Bodies are JSON; what the client sends is enciphered.
local cjson = require "cjson"

local Server = {CryptInfo = 1, Login = 2, Welcome = 3, Move = 4, Actors = 5, Chat = 6, online = false}

local handlers = {}
local playerName

--- Calls handler(body) for every message of a kind.
function Server.On(message, handler)
    handlers[message] = handler
end

function Server.Send(message, body)
    if not Server.online then return end
    local buffer = NetworkManager.AllocSendByteBuffer()
    buffer:WriteIntToNetwork(0) -- Enciphering fills the length in.
    buffer:WriteIntToNetwork(message)
    buffer:WriteIntToNetwork(0)
    buffer:WriteRawBuffer(cjson.encode(body))
    NetworkManager.Instance:SendMessage(buffer, true)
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
    Server.Send(Server.Login, {name = playerName})
end

function Network.OnNetMessage(buffer)
    local length = buffer:ReadIntFromNetwork()
    local message = buffer:ReadIntFromNetwork()
    buffer:SeekFromBegin(NetworkManager.TCPHeaderLen)
    local body = buffer:ReadRawBuffer(length - NetworkManager.TCPHeaderLen)
    if message == Server.CryptInfo then
        NetworkManager.OnGetCryptInfo(body)
    elseif handlers[message] then
        handlers[message](cjson.decode(body))
    end
end

function Network.OnSocket(event)
    if event == Protocal.ConnectFailed or event == Protocal.LostConnect then
        Server.online = false
        print("The game server cannot be reached; playing alone.")
    end
end

return Server
