// A real Socket.IO server for SocketIoTest.cpp. It prints its port, and then what it sees of its clients.
//
//   node server.js [--refuse] [--hasty] [--certificate FILE --key FILE]
const fs = require('node:fs');
const http = require('node:http');
const https = require('node:https');
const { parseArgs } = require('node:util');
const { Server } = require('socket.io');

const { values: options } = parseArgs({
    options: {
        refuse: { type: 'boolean' },
        hasty: { type: 'boolean' },
        certificate: { type: 'string' },
        key: { type: 'string' },
    },
});

const web = options.certificate
    ? https.createServer({ cert: fs.readFileSync(options.certificate), key: fs.readFileSync(options.key) })
    : http.createServer();

const io = new Server(web, {
    transports: ['websocket'],
    maxHttpBufferSize: 200000,
    ...(options.hasty && { pingInterval: 100, pingTimeout: 4000 }),
});

io.use((socket, next) => next(options.refuse ? new Error('Not today') : undefined));

io.on('connection', (socket) => {
    socket.on('disconnect', (reason) => console.log(`left: ${reason}`));
    socket.on('echo', (...values) => socket.emit('echo', ...values));
    socket.on('note', (text) => console.log(`note: ${text}`));
    socket.on('length', (text) => socket.emit('length', text.length));
    socket.on('fill', (count) => socket.emit('echo', 'x'.repeat(Number(count))));
    socket.on('oddities', () => {
        socket.emit('echo', Buffer.from([1, 2, 3]));
        socket.emit('unheard of');
        socket.emit('echo', { deck: [1, 2] });
    });
    socket.on('kick', () => {
        socket.emit('echo', 'last words');
        socket.disconnect();
    });

    let pongs = 0;
    socket.conn.on('heartbeat', () => console.log(`pong ${++pongs}`));

    socket.emit('welcome', '어서 오세요');
});

web.listen(0, '127.0.0.1', () => console.log(`port ${web.address().port}`));
