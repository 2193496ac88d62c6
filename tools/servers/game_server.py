#!/usr/bin/python3
"""The sample's game server. It shares no code with the client; docs/network.md gives the messages.

It listens on loopback, and prints its port as the first line of its output.
"""
import argparse
import asyncio
import json
import math
import os
import struct
import time

CRYPT_INFO, LOGIN, WELCOME, MOVE, ACTORS, CHAT, BUY, BOUGHT = range(1, 9)
HEADER = struct.Struct(">iii")  # The whole length, the message, and a word that the sample leaves at 0.
LONGEST_FRAME = 1 << 16
DELTA, CYCLES, MASK = 0x9E3779B9, 6, 0xFFFFFFFF
VILLAGERS = ["Mira", "Old Tobin", "Wren"]
PRICES = {"Herb": 5, "Bread": 8, "Potion": 30}  # What Hale's stall by the well sells.
PURSE = 120


def mix(words, p, total, key):
    def down(word, bits):
        return (word - (word >> 31 << 32)) >> bits

    y, z = words[(p + 1) % len(words)], words[p - 1]
    return ((down(z, 5) ^ y << 2) + (down(y, 3) ^ z << 4)) ^ ((total ^ y) + (key[(p ^ total >> 2) & 3] ^ z))


def run_cycles(block, key, sign):
    words = list(struct.unpack(f"<{len(block) // 4}I", block))
    key = struct.unpack("<4I", key[:16])
    for cycle in range(1, CYCLES + 1)[::sign]:
        for p in range(len(words))[::sign]:
            words[p] = (words[p] + sign * mix(words, p, cycle * DELTA & MASK, key)) & MASK
    return struct.pack(f"<{len(words)}I", *words)


def encipher(body, key):
    pad = 8 - len(body) % 8
    return run_cycles(body + bytes(pad - 1) + bytes([pad]), key, 1)


def decipher(block, key):
    if not block or len(block) % 8:
        raise ValueError("a body of a wrong length")
    plain = run_cycles(block, key, -1)
    if not 1 <= plain[-1] <= 8:
        raise ValueError("a body with a wrong key")
    return plain[: -plain[-1]]


class Player:
    def __init__(self, writer):
        self.writer = writer
        self.key = os.urandom(16)
        self.name = None
        self.x = self.z = 0.0
        self.coins = PURSE

    def send(self, message, body):
        if not isinstance(body, bytes):
            body = json.dumps(body).encode()
        self.writer.write(HEADER.pack(HEADER.size + len(body), message, 0) + body)


class World:
    def __init__(self, crypt_info_key):
        self.crypt_info_key = crypt_info_key
        self.players = []

    def logged_in(self):
        return [player for player in self.players if player.name]

    def on_login(self, player, body):
        player.name = str(body["name"])[:24]
        print("login", player.name, flush=True)
        player.send(WELCOME, {"text": f"Welcome to the meadow, {player.name}."})

    def on_move(self, player, body):
        player.x, player.z = float(body["x"]), float(body["z"])

    def on_chat(self, player, body):
        for listener in self.logged_in():
            listener.send(CHAT, {"name": player.name, "text": str(body["text"])[:200]})

    def on_buy(self, player, body):
        item = str(body["item"])[:24]
        price = PRICES.get(item)
        if price is None:
            refusal = "not sold here"
        elif player.coins < price:
            refusal = "not enough coins"
        else:
            player.coins -= price
            print("sold", item, "to", player.name, flush=True)
            return player.send(BOUGHT, {"item": item, "coins": player.coins})
        player.send(BOUGHT, {"item": item, "refused": refusal, "coins": player.coins})

    # What the server does with each message that a client sends: a method that takes the player and the decoded
    # body. docs/network.md tells how to add one.
    HANDLERS = {LOGIN: on_login, MOVE: on_move, CHAT: on_chat, BUY: on_buy}

    def handle(self, player, message, body):
        handler = self.HANDLERS.get(message)
        if handler is None:
            print("passed over the unknown message", message, flush=True)
        elif message != LOGIN and not player.name:
            raise ValueError("a message before the login")
        else:
            handler(self, player, body)

    async def serve(self, reader, writer):
        player = Player(writer)
        self.players.append(player)
        player.send(CRYPT_INFO, encipher(player.key, self.crypt_info_key))
        try:
            while True:
                length, message, _ = HEADER.unpack(await reader.readexactly(HEADER.size))
                if not HEADER.size <= length <= LONGEST_FRAME:
                    raise ValueError("a frame of a wrong length")
                body = decipher(await reader.readexactly(length - HEADER.size), player.key)
                self.handle(player, message, json.loads(body))
        except (ValueError, KeyError, TypeError) as fault:
            print("dropped a client for", fault, flush=True)
        except (asyncio.IncompleteReadError, ConnectionError):
            pass
        finally:
            self.players.remove(player)
            writer.close()

    async def tell_positions(self):
        while True:
            await asyncio.sleep(0.2)
            turns = [time.monotonic() * 0.2 + 2.1 * n for n in range(len(VILLAGERS))]
            villagers = [{"name": name, "x": 5 * math.cos(turn), "z": 5 * math.sin(turn)}
                         for name, turn in zip(VILLAGERS, turns)]
            for player in self.logged_in():
                others = [{"name": p.name, "x": p.x, "z": p.z} for p in self.logged_in() if p is not player]
                player.send(ACTORS, villagers + others)


async def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("settings", help='a package\'s settings.json, for its "CryptInfoKey"')
    with open(parser.parse_args().settings, encoding="utf-8") as file:
        world = World(json.load(file)["CryptInfoKey"].encode())
    server = await asyncio.start_server(world.serve, "127.0.0.1", 0)
    print(server.sockets[0].getsockname()[1], flush=True)
    await world.tell_positions()


if __name__ == "__main__":
    try:
        asyncio.run(main())
    except KeyboardInterrupt:
        pass
