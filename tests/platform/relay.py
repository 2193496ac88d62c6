"""A relay for the remote debug link, with the developer's side as plain HTTP on the same port, which it prints.

POST /say sends its body to the game, GET /heard gives the game's messages a line each, GET /file is a file to fetch, and
POST /upload answers with the form that it was sent. After GET /hold a game's link waits to open until GET /release.
"""

import asyncio

import websockets

heard, games = [], []
released = None


async def listen(game, _path=None):
    games.append(game)
    async for message in game:
        heard.append(message if isinstance(message, bytes) else b"a text frame")


async def pipe(reader, writer):
    while data := await reader.read(65536):
        writer.write(data)
    writer.close()


async def main():
    global released
    released = asyncio.Event()
    released.set()
    sockets = await websockets.serve(listen, "127.0.0.1", 0, ping_interval=None)

    async def serve(reader, writer):
        head = await reader.readuntil(b"\r\n\r\n")
        path = head.split()[1]
        if path == b"/websocket":
            await released.wait()
            back, forth = await asyncio.open_connection(*sockets.sockets[0].getsockname())
            forth.write(head)
            return await asyncio.gather(pipe(reader, forth), pipe(back, writer))
        length = head.lower().partition(b"content-length:")[2].split()
        body = await reader.readexactly(int(length[0]) if length else 0)
        if path == b"/say":
            await games[-1].send(body.decode())
        if path == b"/hold":
            released.clear()
        if path == b"/release":
            released.set()
        answers = {b"/say": b"", b"/heard": b"\n".join(heard), b"/file": b"fresh", b"/upload": body, b"/hold": b"",
                   b"/release": b""}
        answer = answers.get(path)
        writer.write(b"HTTP/1.1 %d -\r\nConnection: close\r\n\r\n%s" % (404 if answer is None else 200, answer or b""))
        writer.close()

    server = await asyncio.start_server(serve, "127.0.0.1", 0)
    print(server.sockets[0].getsockname()[1], flush=True)
    await server.serve_forever()


asyncio.run(main())
